// Writes a minimal Jet 4 database file protected by a database password:
//   make_jet_db <file> <password>
// The password is taken as UTF-8 text.

#include "platform/basics/JetHeader.h"

#include <QString>
#include <cstdio>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_jet_db <file> <password>\n");
        return 2;
    }
    const std::u16string password = QString::fromUtf8(argv[2]).toStdU16String();
    if (password.size() > 20) {
        std::fprintf(stderr, "make_jet_db: a database password has at most 20 characters\n");
        return 2;
    }
    // 2026-01-01, as the creation date the password mask is made from.
    const auto bytes = jet::MakeJet4File(password, 46023.5);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
