// A child that reads the store the way both programs do at their start, for the test that kills it
// at every step of that read.
//
//   reliability_store_reader STORE        prints Data0/Namae and ends
#include "Store.h"
#include "StoreKeys.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
        return 1;
    }
    const nuvela::Store store(QString::fromLocal8Bit(argv[1]));
    const QString name = store.read(nuvela::keys::profileSection(0), QStringLiteral("Namae"), QString());
    std::printf("%s\n", name.toUtf8().constData());
    return 0;
}
