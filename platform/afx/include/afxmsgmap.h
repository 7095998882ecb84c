// Command targets and their message maps.
//
// A message map is a table of entries, each with the message (or WM_COMMAND
// / WM_NOTIFY and a notification code with a range of control ids) and a
// small handler function that the ON_... macros generate: it casts the
// target to the class that declared the map and calls its member with the
// message's arguments unpacked. Maps chain to the base class's map.
//
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_CREATE()
//         ON_BN_CLICKED(IDC_GO, &CMyWnd::OnGo)
//     END_MESSAGE_MAP()
#pragma once

#include "afx.h"

// Only pointers to these classes are needed before their definitions: AFX_MSGHANDLER takes a
// CCmdTarget* and AFX_CMDHANDLERINFO keeps one.
class CCmdTarget;
class CCmdUI;

// The map entry of all the WM_CTLCOLORxxx messages (the 16-bit message).
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// Reflected messages reach the control that sent them at this offset.
#define WM_REFLECT_BASE 0xBC00
// Sent to the parent while a modal loop is idle (wParam MSGF_DIALOGBOX).
#define WM_KICKIDLE 0x036A
// Asks a window for the address of its help-prompt context (a DWORD).
#define WM_HELPPROMPTADDR 0x0376
#define HID_BASE_PROMPT 0x00030000UL
// Sent by frames and views to update their children's command UI.
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364

// Notification codes of OnCmdMsg besides the control codes.
#define CN_COMMAND 0
// Command UI entries also carry WM_COMMAND, so this code is all that separates them from
// CN_COMMAND entries of the same id. A 16-bit control code lies between 0 and 65535 and cannot be
// -1. A WM_NOTIFY code can be -1, but those entries differ in nMessage.
#define CN_UPDATE_COMMAND_UI (static_cast<int>(-1))

// What one handler call receives and answers.
struct AFX_MSGCALL
{
    // Which fields matter depends on the kind of entry. Handlers for plain window and thread
    // messages read wParam and lParam, while those for commands and notifications read nID and
    // pExtra, if they read anything.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;      // the command or control id
    int nCode;     // the notification code
    void* pExtra;  // NMHDR* for notifications, CCmdUI* for command UI
    // The generated notification handlers do not use this slot; they pass on the pResult inside
    // the AFX_NOTIFY that pExtra points to.
    LRESULT* pResult;
    // Written by ON_MESSAGE, ON_REGISTERED_MESSAGE and ON_WM_CTLCOLOR_REFLECT. Command, scroll and
    // thread handlers leave it alone, and the struct gives it no starting value, so whoever makes
    // the call sets it beforehand if it will be read afterwards.
    LRESULT result;
};

// TRUE when the message was handled.
typedef BOOL (*AFX_MSGHANDLER)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// The ON_... macros fill this struct by position, without field names. Reordering or inserting a
// field means changing each macro that writes an entry, and END_MESSAGE_MAP too.
struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;                    // window message; WM_COMMAND, WM_NOTIFY or their reflections for commands
    int nCode;                        // notification code of commands and notifications
    UINT nID;                         // first id of a command range
    UINT nLastID;                     // last id of a command range
    // A registered message gets its number from Windows at run time, so the table stores where the
    // number is kept and not the number. The variable may therefore be filled in after the table
    // has been built, but it must live as long as the table.
    const UINT* pnRegisteredMessage;  // the variable of a registered message, else null
    // A lambda without captures, converted to a plain function pointer. It is null in the entry
    // that closes a table.
    AFX_MSGHANDLER pfn;
};

// One link of the chain: the entries of a single class and the way to the map of its base class.
struct AFX_MSGMAP
{
    // A function and not the address of a map, because each map is a static local of its class's
    // GetThisMessageMap. Calling the function makes sure that the base map exists, whatever order
    // the source files are initialized in.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is stored. A search has to stop at the closing entry of zeros and nulls that
    // END_MESSAGE_MAP adds.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The handler of a command, as OnCmdMsg reports it without calling it.
struct AFX_CMDHANDLERINFO
{
    // The target and pfn belong together: pfn casts its target, unchecked, to the class whose map
    // holds the entry, so it must not be called with an object of an unrelated class.
    CCmdTarget* pTarget;
    AFX_MSGHANDLER pfn;
};

// The NMHDR and result slot of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY
{
    // Where the notification handler stores its answer. The ON_NOTIFY macros hand this pointer to
    // the member as its last argument.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The root of the classes that own message maps. The generated handlers receive their object as a
// CCmdTarget* and cast it down with static_cast, so a class with a map must derive from this one,
// and not virtually.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    // Targets cannot be copied, so a CCmdTarget* kept in AFX_CMDHANDLERINFO or AFX_MSGCALL refers
    // to one particular object. Pass targets by pointer or reference.
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Finds a handler for a command (nCode CN_COMMAND, a control code,
    // CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY or a reflected
    // message)) in this target's map and calls it; with pHandlerInfo it only
    // reports the handler.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while long work runs on the user-interface thread.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Gives the map of exactly this class. Derived classes declare their own static function of
    // the same name through DECLARE_MESSAGE_MAP, and it hides this one; the chain is built from
    // these static functions.
    static const AFX_MSGMAP* GetThisMessageMap();
    // Gives the map of the object's real class, where a search begins. The links upwards use the
    // static function instead: a virtual call there would return to the most derived map and the
    // walk would never end.
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // The first entry of the map chain that matches, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, int nCode, UINT nID);
};

// The wait cursor for the life of the object.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    // A copy would run the destructor a second time for a single construction, so the begin and
    // end of the wait cursor would no longer pair up.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Enables, checks and names a menu item (or another user-interface element)
// of a command while the owner asks its targets through CN_UPDATE_COMMAND_UI.
class CCmdUI
{
public:
    CCmdUI() = default;
    // Virtual because the class is made to be extended: other user-interface elements derive from
    // it and override Enable, SetCheck, SetRadio and SetText.
    virtual ~CCmdUI() = default;

    // Update handlers call these four through a CCmdUI*, so the same handler serves a menu item or
    // another element, depending on the object that the owner passes.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Asks the target; without a handler the item is disabled when
    // bDisableIfNoHndler and the id is a command.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // The command being asked about. A handler for a range of ids reads it here, since
    // ON_UPDATE_COMMAND_UI_RANGE does not pass the id separately.
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The word class in the member's type also declares CMenu, so this header needs no include of
    // the menu header. The same holds for CWnd below.
    class CMenu* m_pMenu = nullptr;
    class CMenu* m_pSubMenu = nullptr;
    class CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
    class CMenu* m_pParentMenu = nullptr;
};

#define afx_msg

// Belongs in a class that also has BEGIN_MESSAGE_MAP and END_MESSAGE_MAP in one source file, or
// the two functions stay undefined. It leaves the access at protected, so members declared after
// it need their own access label.
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens GetThisMessageMap and its entry table and leaves both open for the ON_... lines;
// END_MESSAGE_MAP closes them. ThisClass is the name that the handlers cast to, and TheBaseClass
// gives the closing macro its link. Since the handlers are written inside a member function of
// theClass, they may call its private and protected members.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        typedef baseClass TheBaseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the closing entry, ends the table, and defines the map that joins the table to the base
// class's function. It relies on the names that BEGIN_MESSAGE_MAP introduced, so the two are used
// as a pair. Both objects are static, so the returned pointer stays valid after the call.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr, nullptr                                                                                   \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries};                          \
    return &messageMap;                                                                                                \
    }

// The handler body: 'self' is the target as ThisClass, 'call' the message.
#define AFX_HANDLER(body)                                                                                              \
    [](CCmdTarget* pTarget, AFX_MSGCALL& call) -> BOOL {                                                               \
        ThisClass* self = static_cast<ThisClass*>(pTarget);                                                            \
        (void)self;                                                                                                    \
        (void)call;                                                                                                    \
        body                                                                                                           \
    }

// An entry found by its message number alone; code, ids and registered variable stay empty. The
// body is one macro argument, so a comma in it must stand inside parentheses, as in a call's
// argument list. The comma that separates entries is part of the macro, so map lines are written
// without one.
#define AFX_MSG_ENTRY(msg, body) {msg, 0, 0, 0, nullptr, AFX_HANDLER(body)},

// Commands and control notifications.
#define ON_COMMAND(id, memberFxn)                                                                                      \
    {                                                                                                                  \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr,                                 \
            AFX_HANDLER((self->*(memberFxn))(); return TRUE;)                                                          \
    }                                                                                                                  \
    ,
// The member receives the id and its BOOL becomes the handler's answer: FALSE reports the command
// as not handled. Plain ON_COMMAND answers TRUE whatever its member did.
#define ON_COMMAND_EX(id, memberFxn)                                                                                   \
    {                                                                                                                  \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr,                                 \
            AFX_HANDLER(return (self->*(memberFxn))(call.nID);)                                                        \
    }                                                                                                                  \
    ,
// Both ends belong to the range, and the member receives the actual id. With a range of 100 to 109
// and command 103, the member is called with 103 and can work out index 3 by subtracting the first
// id.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    {                                                                                                                  \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,                             \
            AFX_HANDLER((self->*(memberFxn))(call.nID); return TRUE;)                                                  \
    }                                                                                                                  \
    ,
// Shares WM_COMMAND with ON_COMMAND but has a different code, so both can stand in one map for the
// same id. The answer is TRUE even when the member changes nothing, so the item counts as having a
// handler.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    {                                                                                                                  \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), nullptr,                       \
            AFX_HANDLER((self->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return TRUE;)                         \
    }                                                                                                                  \
    ,
// Unlike ON_COMMAND_RANGE, the member gets only the CCmdUI and finds the id in its m_nID.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    {                                                                                                                  \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,                   \
            AFX_HANDLER((self->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return TRUE;)                         \
    }                                                                                                                  \
    ,
// BN_CLICKED has the value 0, the same as CN_COMMAND. ON_BN_CLICKED and ON_COMMAND for one id
// therefore make entries with the same key, and the earlier one in the map is found. Other codes,
// such as EN_CHANGE (0x0300), stay apart from commands.
#define ON_CONTROL(code, id, memberFxn)                                                                                \
    {                                                                                                                  \
        WM_COMMAND, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,                     \
            AFX_HANDLER((self->*(memberFxn))(); return TRUE;)                                                          \
    }                                                                                                                  \
    ,
// One member serves several controls that send the same code. It receives the control's id but not
// the code.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                                  \
    {                                                                                                                  \
        WM_COMMAND, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,                 \
            AFX_HANDLER((self->*(memberFxn))(call.nID); return TRUE;)                                                  \
    }                                                                                                                  \
    ,
// pExtra must point to an AFX_NOTIFY here, not directly to the NMHDR, because the member also
// needs the result slot. The cast to int matters because the common control codes are unsigned:
// NM_CLICK is 4294967294 and becomes -2, the form in which nCode holds it.
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    {                                                                                                                  \
        WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,                      \
            AFX_HANDLER(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra);                                         \
                        (self->*(memberFxn))(n->pNMHDR, n->pResult); return TRUE;)                                     \
    }                                                                                                                  \
    ,
// The member takes the id as an extra first argument, so a member written for ON_NOTIFY does not
// fit here.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    {                                                                                                                  \
        WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,                  \
            AFX_HANDLER(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra);                                         \
                        (self->*(memberFxn))(call.nID, n->pNMHDR, n->pResult); return TRUE;)                           \
    }                                                                                                                  \
    ,
// The member takes the id as well, and its BOOL decides whether the notification counts as
// handled. The answer for the control goes separately through pResult.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                              \
    {                                                                                                                  \
        WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,                      \
            AFX_HANDLER(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra);                                         \
                        return (self->*(memberFxn))(call.nID, n->pNMHDR, n->pResult);)                                 \
    }                                                                                                                  \
    ,

// Joins the range of ON_NOTIFY_RANGE with the BOOL answer of ON_NOTIFY_EX; the member's signature
// is that of ON_NOTIFY_EX.
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                                                \
    {                                                                                                                  \
        WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,                  \
            AFX_HANDLER(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra);                                         \
                        return (self->*(memberFxn))(call.nID, n->pNMHDR, n->pResult);)                                 \
    }                                                                                                                  \
    ,

// Notifications that the control receives back from its parent.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    {                                                                                                                  \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<int>(code), 0, 0, nullptr,                                           \
            AFX_HANDLER((self->*(memberFxn))(); return TRUE;)                                                          \
    }                                                                                                                  \
    ,
// The member's BOOL is the answer. FALSE reports the reflected notification as not handled, while
// ON_CONTROL_REFLECT always answers TRUE.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                                         \
    {                                                                                                                  \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<int>(code), 0, 0, nullptr,                                           \
            AFX_HANDLER(return (self->*(memberFxn))();)                                                                \
    }                                                                                                                  \
    ,
// The entry's message is 0xBC00 + 0x004E = 0xBC4E, so it cannot be mistaken for a WM_NOTIFY that
// the window receives from its own children. The ids are 0 because the control is handling its own
// notification and has none to choose between.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    {                                                                                                                  \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<int>(code), 0, 0, nullptr,                                            \
            AFX_HANDLER(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra);                                         \
                        (self->*(memberFxn))(n->pNMHDR, n->pResult); return TRUE;)                                     \
    }                                                                                                                  \
    ,
// Like ON_NOTIFY_REFLECT, but the member returns a BOOL, and FALSE reports the notification as not
// handled. The member takes no id, unlike the one for ON_NOTIFY_EX.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                          \
    {                                                                                                                  \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<int>(code), 0, 0, nullptr,                                            \
            AFX_HANDLER(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra);                                         \
                        return (self->*(memberFxn))(n->pNMHDR, n->pResult);)                                           \
    }                                                                                                                  \
    ,
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR,                                                                       \
                  call.result = reinterpret_cast<LRESULT>(self->CtlColor(                                              \
                      CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)), static_cast<UINT>(call.lParam)));           \
                  return call.result != 0;)
// Calls a member that must be named HScroll, with the scroll code from the low word and the
// position from the high word. The position has only 16 bits: 70000 would arrive as 4464, so a
// control with a larger range has to be asked for its position.
#define ON_WM_HSCROLL_REFLECT()                                                                                        \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, self->HScroll(LOWORD(call.wParam), HIWORD(call.wParam)); return TRUE;)
// The vertical counterpart, calling VScroll. Its message is 0xBC00 + 0x0115 = 0xBD15, next to
// 0xBD14 for the horizontal one.
#define ON_WM_VSCROLL_REFLECT()                                                                                        \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, self->VScroll(LOWORD(call.wParam), HIWORD(call.wParam)); return TRUE;)

// User messages: LRESULT OnMessage(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    AFX_MSG_ENTRY(message, call.result = (self->*(memberFxn))(call.wParam, call.lParam); return TRUE;)
// Pass the UINT variable that holds the registered number, not a constant, since its address is
// stored. The 0xC000 in the entry is the start of the range for registered messages and only marks
// the kind of entry; the number to compare with is read through the pointer.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                             \
    {                                                                                                                  \
        0xC000, 0, 0, 0, &(nMessageVariable),                                                                          \
            AFX_HANDLER(call.result = (self->*(memberFxn))(call.wParam, call.lParam); return TRUE;)                    \
    }                                                                                                                  \
    ,
// Thread messages of a CWinThread: void OnMessage(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn)                                                                          \
    AFX_MSG_ENTRY(message, (self->*(memberFxn))(call.wParam, call.lParam); return TRUE;)
// Works like ON_REGISTERED_MESSAGE, but a thread message has no sender waiting for an answer, so
// the member's return value is not used and call.result stays as it was.
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)                                                      \
    {                                                                                                                  \
        0xC000, 0, 0, 0, &(nMessageVariable),                                                                          \
            AFX_HANDLER((self->*(memberFxn))(call.wParam, call.lParam); return TRUE;)                                  \
    }                                                                                                                  \
    ,

// Button, edit, combo box and list box notifications.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// A button sends this and the two focus codes only when its style asks for them, usually with
// BS_NOTIFY. Without the style the entry is simply never reached.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Sent before the edit control shows the changed text, and EN_CHANGE after it. Setting the
// control's text from either member can bring the notification again, so such a member needs a
// guard against calling itself.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// At this point the edit part of the combo box may still show the old text, so read the new choice
// from the list's selection.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// Comes from typing in the edit part, so a combo box with the CBS_DROPDOWNLIST style does not send
// it.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// LBN_SELCHANGE and CBN_SELCHANGE are both 1. The entries carry no control type, so only the
// control id keeps them apart, and ids must be unique within one parent.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// STN_CLICKED is 0 like BN_CLICKED, so this entry also has the key of an ON_COMMAND with the same
// id. A static control sends it only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
