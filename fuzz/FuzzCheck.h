#pragma once
// An invariant that does not hold ends the run with what broke, so that
// libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <QString>

inline void require(bool holds, const char *invariant, const QString &detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n%s\n", invariant, qPrintable(detail));
    std::abort();
}
