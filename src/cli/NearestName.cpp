/*
 * Guesses which known name a mistyped one stands for. A unique completion wins at once; otherwise
 * the smallest edit distance decides, within an allowance that grows with the length of the typed
 * name. An ambiguous or far-off name gives an empty string, which a caller must take as no
 * suggestion.
 */
#include "cli/NearestName.h"

#include <algorithm>
#include <vector>

namespace ld {

namespace {

// Insertions, deletions, substitutions and swaps of neighbours.
int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of neighbours costs one edit instead of two substitutions: "prots" is 1 away
            // from "ports".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// More slips pass for a longer name; a short one is hardly itself after two.
int slipsAllowed(qsizetype length)
{
    return length <= 3 ? 1 : length <= 8 ? 2 : 3;
}

} // namespace

QString nearestName(const QString &name, const QStringList &known)
{
    const QString typed = name.toCaseFolded();
    if (typed.isEmpty())
        return {};
    // A name cut short ("--verb") names the one it starts.
    QStringList started;
    // A single letter is too little to complete from, and contains() keeps a name listed twice
    // from looking ambiguous.
    for (const QString &k : known) {
        if (k.toCaseFolded().startsWith(typed) && typed.size() >= 2 && !started.contains(k))
            started << k;
    }
    if (started.size() == 1)
        return started.constFirst();

    QString best;
    // One past the allowance, so that a name at exactly the allowance still passes: 5 letters
    // allow 2 slips, hence 3 here.
    int bestDistance = slipsAllowed(typed.size()) + 1;
    bool tie = false;
    for (const QString &k : known) {
        const int distance = editDistance(typed, k.toCaseFolded());
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && k.compare(best, Qt::CaseInsensitive) != 0) {
            tie = true;
        }
    }
    return tie ? QString() : best;
}

} // namespace ld
