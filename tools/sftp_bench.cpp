// sftp_bench: a file of N MB (default 100) up and down over SFTP, our client process (cFTP
// over the secure-FTP library, with the Qt message-loop turn) against curl, both timed as
// whole processes with their login, alternating, every copy compared byte for byte.
//
//   sftp_bench [megabytes] [--runs N] [--host NAME --port N --user NAME [--folder /remote]]
#include "BenchSupport.h"

int main(int argc, char** argv) {
    if (bench::isClient(argc, argv)) return bench::runClient(argc, argv);
    return bench::fileBench(argc, argv, true);
}
