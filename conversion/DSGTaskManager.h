// The task manager of a conversion run: the progress dialog's manager part.
#pragma once

#include <KorTaskManager.h>

class CDSGTaskManager : public KOR::TaskManager
{
public:
    explicit CDSGTaskManager(CWnd* pOwner) : KOR::TaskManager(pOwner, "CDSGTaskManager") {}
};
