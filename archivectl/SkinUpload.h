#pragma once
// Puts the default look of the archive site on the server: the skin files of a menu or
// archive level folder, or the picture set of the site's images folder, each only where the
// server has no usable file of that name, so the teacher's own choices stay.
#include <string>

namespace archivectl {

// level "M" (either case) is a menu level, any other letter an archive level; remoteFolder is
// an absolute path. Needs an open connection; leaves the remote current folder as it found it.
void UploadSkinFiles(const std::string& level, const std::string& remoteFolder);

// Gives each named level of the local mirror the default skin files it lacks, as
// UploadSkinFiles gives them to the server, so that the mirror's pages look as they will on
// the site.
void MirrorDefaultSkin(bool siteLevel, bool subjectLevel, bool archiveLevel);

}  // namespace archivectl
