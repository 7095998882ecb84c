// The page's pieces are made and destroyed without a window.
#include "IRadioForm.h"

#include <gtest/gtest.h>

TEST(RadioPage, ScheduleKindsKeepTheirProfileSections)
{
    EXPECT_EQ(CString("Scheduler"), CScheduleData(CScheduleData::KindRadio).m_strSection);
    EXPECT_EQ(CString("SchedulerCapture"), CScheduleData(CScheduleData::KindCapture).m_strSection);
}
