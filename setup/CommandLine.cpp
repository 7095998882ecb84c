/*
 * Splits the command line into tokens and reads the mode from the first of them. Both
 * ClassifyCommandLine and ParseAdminArguments split the line afresh, so they share no state and
 * can be called in either order.
 */
#include "CommandLine.h"

std::vector<std::string> SplitArguments(const char* commandLine)
{
    std::vector<std::string> tokens;
    const char* p = commandLine ? commandLine : "";
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        std::string token;
        // Quotes count only at the start of a token: "" gives an empty token, while a"b keeps its
        // quote.
        if (*p == '"') {
            ++p;
            while (*p && *p != '"')
                token += *p++;
            if (*p == '"')
                ++p;
        } else {
            while (*p && *p != ' ' && *p != '\t')
                token += *p++;
        }
        tokens.push_back(token);
    }
    return tokens;
}

SetupMode ClassifyCommandLine(const char* commandLine)
{
    std::vector<std::string> tokens = SplitArguments(commandLine);
    if (tokens.empty())
        return SetupMode::None;
    const std::string& token = tokens.front();
    if (token.size() < 2 || (token[0] != '/' && token[0] != '-'))
        return SetupMode::Usage;
    // The last letter decides and is tested before the quiet switch, so /qv means Verify.
    char last = token.back();
    if (last == 'v' || last == 'V')
        return SetupMode::Verify;
    if (last == 'a' || last == 'A')
        return SetupMode::Admin;
    // Lower case only: /qn is Quiet, /QN is Usage.
    if (token.size() >= 3 && token[1] == 'q' && token.compare(token.size() - 2, 2, "qn") == 0)
        return SetupMode::Quiet;
    return SetupMode::Usage;
}

DWORD ParseAdminArguments(bool isPatch, const char* commandLine, std::string& imagePath)
{
    std::vector<std::string> tokens = SplitArguments(commandLine);
    // Cleared first, so the path is empty after an error.
    imagePath.clear();
    if (isPatch) {
        if (tokens.size() != 2)
            return ERROR_BAD_ARGUMENTS;
        // Token 0 is the switch itself.
        imagePath = tokens[1];
        return 0;
    }
    return tokens.size() == 1 ? 0 : ERROR_BAD_ARGUMENTS;
}
