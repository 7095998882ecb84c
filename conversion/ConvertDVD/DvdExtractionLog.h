// The log of an extraction run, "log.txt" in the destination folder. Every
// log begins with the same first line, by which a later run knows its own
// logs: a "log.txt" of the user is left alone and the log goes to
// "log(2).txt", "log(3).txt"... instead. Lines are written at once, from
// any thread.
#pragma once

#include <afx.h>

#include <mutex>

class CDvdExtractionLog
{
public:
    // The first line of every log.
    static constexpr char kFirstLine[] = "Bravik DVD/CD extraction log";

    ~CDvdExtractionLog();

    // Closes the log open before, then creates the log in the folder,
    // replacing an earlier log of this program; false when none can be made.
    // No other file is ever changed.
    bool Open(LPCSTR folder);
    // One line, ended by a carriage return and a line feed; nothing while closed.
    void WriteLine(LPCSTR text);
    void Close();
    // The file of the last Open; empty when it failed.
    CString GetPath() const;

    // The log's file in the folder: "log.txt" unless that is another file
    // than a log of this program (a read-only file counts as another), else
    // the first free or own "log(n).txt";
    // empty when none of the first 1000 names is free.
    static CString ChooseFile(LPCSTR folder);

private:
    mutable std::mutex m_lock;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    CString m_path;
};
