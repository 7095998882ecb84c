// The table of messages whose answers the user may ask to be remembered:
// read from and written to the profile section "MessageBoxes" under the
// message number.
#pragma once

#include <afxwin.h>

#include <memory>
#include <vector>

struct RememberedAnswer
{
    int nMessageId;
    DWORD dwFlags;       // 0x22000030; bit 0x20000000: written at exit
    int nAnswer;         // 0: ask; else the result returned without a box
    int nDefaultAnswer;  // reported in the trace
    CString strText;     // the message's text
};

class CKorRememberedAnswers
{
public:
    // Adds the message (once) with the stored answer of the profile (default 0).
    void Register(CWinApp& app, int nMessageId);
    RememberedAnswer* Find(int nMessageId) const;
    // FALSE when the message has no record.
    BOOL Set(int nMessageId, int nAnswer);
    // Writes the records marked for it (also answers of 0) and empties the table.
    void Save(CWinApp& app);
    bool IsEmpty() const { return m_Records.empty(); }

private:
    std::vector<std::unique_ptr<RememberedAnswer>> m_Records;
};
