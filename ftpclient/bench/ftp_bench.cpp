// ftp_bench: a file of N MB (default 100) up and down over plain FTP, our client process
// (cFTP's 255-byte blocks with the Qt message-loop turn and a progress event per block)
// against curl, both timed as whole processes with their login, alternating, every copy
// compared byte for byte. Not a test: run it by hand.
//
//   ftp_bench [megabytes] [--runs N] [--host NAME --port N --user NAME [--folder /remote]]
#include "BenchSupport.h"

int main(int argc, char** argv) {
    if (bench::isClient(argc, argv)) return bench::runClient(argc, argv);
    return bench::fileBench(argc, argv, false);
}
