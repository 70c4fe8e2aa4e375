// Records downloads into a ledger as fast as it can, printing the time of each
// one the ledger reported kept; the kill test stops it at random moments.
#include <cstdio>
#include <QCoreApplication>

#include "LedgerFixtures.h"
#include "ledger/Ledger.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    ld::Ledger ledger;
    if (ledger.open(args.at(1)) != ld::LedgerStatus::Open) {
        std::fprintf(stderr, "%s\n", qPrintable(ledger.errorString()));
        return 1;
    }
    const qint64 first = args.at(2).toLongLong();
    const ld::Connection connection{QStringLiteral("ttyUSB0"), QStringLiteral("A9K3")};
    for (qint64 n = 0;; ++n) {
        const qint64 ms = first + n * 1000;
        const auto time = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, 8 * 3600);
        if (!ledger.recordDownload(connection, {}, ld::test::downloadAt(time, 100, n)))
            return 1;
        std::printf("kept %lld\n", static_cast<long long>(ms));
        std::fflush(stdout);
    }
}
