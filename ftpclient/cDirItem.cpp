#include "cDirItem.h"
// cDirItem is a plain record; this unit keeps the one-file-per-class layout.
