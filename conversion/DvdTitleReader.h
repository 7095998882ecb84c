// Whether the DVD title-set reader filter ("varnock.ax") is installed: in
// the system folder or beside the program.
#pragma once

bool IsDvdTitleReaderPresent();
