// Counts how often one object is deleted in this test program. The watched
// object's memory is never given back, so a second delete is counted rather
// than corrupting the heap.
#pragma once

namespace testsupport {

// Watches object from now on; the count starts at 0.
void WatchDeletes(const void* object);
// The deletes of the watched object so far.
int WatchedDeletes();

}  // namespace testsupport
