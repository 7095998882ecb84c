// The web browser view's answers to the browser's host questions.
#include "KorHtmlHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks two answers given to the hosted browser: whether a key message is swallowed, and which
// registry key its options come from. The key tests go through a table of messages with their Ctrl
// and Alt states, then through the whole alphabet with Ctrl. The option key tests cover the text
// that is handed over, the empty key and the null out pointer.
struct KeyCase
{
    UINT message;
    UINT key;
    bool ctrl;
    bool alt;
    bool swallowed;
};

// The message counts as well as the key: Escape is swallowed when pressed but not when released,
// and Left only with Alt, which arrives as WM_SYSKEYDOWN.
const KeyCase KEY_CASES[] = {
    {WM_KEYDOWN, VK_ESCAPE, false, false, true},  {WM_KEYDOWN, VK_F5, false, false, true},
    {WM_KEYDOWN, VK_F11, false, false, true},     {WM_SYSKEYDOWN, VK_F11, false, true, true},
    {WM_SYSKEYDOWN, VK_HOME, false, true, true},  {WM_SYSKEYDOWN, VK_LEFT, false, true, true},
    {WM_SYSKEYDOWN, VK_RIGHT, false, true, true}, {WM_KEYDOWN, VK_HOME, false, false, false},
    {WM_KEYDOWN, VK_LEFT, false, false, false},   {WM_KEYDOWN, VK_RIGHT, true, false, false},
    {WM_SYSKEYDOWN, VK_UP, false, true, false},   {WM_KEYDOWN, 'Z', true, false, false},
    {WM_KEYDOWN, 'B', true, false, false},        {WM_KEYDOWN, 'P', false, false, false},
    {WM_KEYDOWN, 'P', false, true, false},        {WM_KEYDOWN, VK_F4, false, false, false},
    {WM_KEYDOWN, VK_TAB, false, false, false},    {WM_KEYUP, VK_ESCAPE, false, false, false},
    {WM_CHAR, 'P', true, false, false},           {WM_SYSKEYUP, VK_LEFT, false, true, false},
};

TEST(KorHtmlSwallowsKey, KeepsTheBrowsersShortcutsAndPassesEverythingElse)
{
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(c.swallowed, KorHtmlSwallowsKey(c.message, c.key, c.ctrl, c.alt))
            << std::hex << c.message << " key " << c.key << " ctrl " << c.ctrl << " alt " << c.alt;
}

TEST(KorHtmlSwallowsKey, WithCtrlEveryLetterOfTheBrowsersCommandsIsKept)
{
    // The other fourteen letters must pass, among them B and Z, which the table above also lists.
    const std::string kept = "ACEFHINOPSVX";
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        EXPECT_EQ(kept.find(letter) != std::string::npos, KorHtmlSwallowsKey(WM_KEYDOWN, letter, true, false))
            << letter;
}

TEST(KorHtmlCopyOptionKeyPath, AnswersTheKeyAsWideTextInTaskMemory)
{
    LPOLESTR key = nullptr;
    ASSERT_EQ(S_OK, KorHtmlCopyOptionKeyPath("Software\\Company\\Bravik\\WebBrowserControl", &key));
    EXPECT_EQ(std::wstring(L"Software\\Company\\Bravik\\WebBrowserControl"), std::wstring(key));
    // The text comes from the COM task allocator and belongs to the caller, so it is released with
    // the matching function.
    CoTaskMemFree(key);
}

TEST(KorHtmlCopyOptionKeyPath, AnEmptyKeyIsNoKeyAndANullOutPointerIsRefused)
{
    // Stays null for an empty key; S_FALSE is a success code, so a caller that tests only for
    // failure must look at the pointer too.
    LPOLESTR key = nullptr;
    EXPECT_EQ(S_FALSE, KorHtmlCopyOptionKeyPath("", &key));
    EXPECT_EQ(nullptr, key);
    EXPECT_EQ(E_INVALIDARG, KorHtmlCopyOptionKeyPath("Software\\Company", nullptr));
}

}  // namespace
