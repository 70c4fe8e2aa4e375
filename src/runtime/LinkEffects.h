#pragma once
// The link's effects as every owner of a link runtime has them: each goes to
// its link adapter. The window's effects and the headless host build on it
// with what is theirs (dialogs, the postponed port scan, one fixed port, the
// traffic kept).
#include "form/Effects.h"

namespace ld {

class LinkAdapter;

class LinkEffects : public Effects {
public:
    QStringList availablePorts() override;
    QString portDetails(const QString &portName) const override;
    bool openLink(const QString &portName) override;
    QString linkError() const override;
    void closeLink() override;
    bool isLinkOpen() const override;
    bool writeLink(const QByteArray &bytes) override;
    QByteArray readLink(int maxBytes) override;
    qint64 linkQuietMs() const override;

protected:
    // The adapter the effects go to. Asked for rather than taken at
    // construction: the headless host's adapter is made after this base.
    virtual LinkAdapter &linkAdapter() = 0;
    virtual const LinkAdapter &linkAdapter() const = 0;
};

} // namespace ld
