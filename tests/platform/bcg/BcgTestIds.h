// Resource ids and commands of the component pack's tests.
#pragma once

#define IDR_TEST_TOOLS 300
#define IDR_TEST_OTHER_TOOLS 301
#define IDR_TEST_BIG_TOOLS 302

#define ID_TEST_PLAY 40001
#define ID_TEST_STOP 40002
#define ID_TEST_RECORD 40003
#define ID_TEST_DELETE 40004
#define ID_TEST_IMPORT 40005
