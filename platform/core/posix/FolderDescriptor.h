// The descriptor behind an OpenFolder, for the POSIX implementations in this folder only: shared
// code names a folder by its OpenFolder alone.
#pragma once

#include "platform/core/OpenFolder.h"

namespace FolderDescriptor {

// The folder's descriptor, or -1 when it could not be opened. A folder that may be searched but
// not listed is opened too: files in it can still be opened by name.
int of(const OpenFolder& folder);

// Why it could not be opened (a system error number), or 0.
int error(const OpenFolder& folder);

} // namespace FolderDescriptor
