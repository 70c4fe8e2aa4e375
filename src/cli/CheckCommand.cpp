#include "cli/Commands.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/DocumentCheck.h"
#include "cli/ExitCode.h"
#include "runtime/HeadlessHost.h"

namespace ld {

namespace {

QString severityName(CheckFinding::Severity s)
{
    return s == CheckFinding::Problem ? QStringLiteral("problem") : QStringLiteral("note");
}

QString findingLine(const CheckFinding &f)
{
    QString where = f.section.isEmpty() ? QString() : QStringLiteral("[%1]").arg(f.section);
    if (!f.key.isEmpty())
        where += u' ' + f.key;
    const QString label = plainLabel(f.label);
    if (!label.isEmpty())
        where += QStringLiteral(" “%1”").arg(label);
    return QStringLiteral("%1: %2: %3\n").arg(severityName(f.severity), where.trimmed(), f.message);
}

} // namespace

int checkCommand(const QStringList &arguments)
{
    const CommandInfo info{
        QStringLiteral("check"), QStringLiteral("FILE [--json]"),
        QStringLiteral("Reads a settings document (or a Config.ini) with the window's reading rules and reports every "
                       "value the window would reject or could not use, named by its control's label and its "
                       "section and key; a missing key is a note. Exit status 0 when the document is usable, 1 "
                       "otherwise."),
        1, 1};
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Prints the findings as JSON."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The settings document."));
    if (const auto status = parseCommand(parser, info, arguments))
        return *status;

    const QString path = parser.positionalArguments().constFirst();
    const QString shown = QDir::toNativeSeparators(path);
    HeadlessHost window;
    window.start();
    const FileRead file = window.form.files->read(path);
    if (file.status != FileRead::Read) {
        reportError(info.name,
                    file.status == FileRead::Missing ? QStringLiteral("%1: no such file").arg(shown)
                                                     : QStringLiteral("%1: cannot read: %2").arg(shown, file.error));
        return ExitFileError;
    }
    const CheckReport report = checkSettingsDocument(window.form, file.content);
    const int problems = report.count(CheckFinding::Problem);
    const int notes = report.count(CheckFinding::Note);

    if (parser.isSet(json)) {
        QJsonArray findings;
        for (const CheckFinding &f : report.findings)
            findings << QJsonObject{{QStringLiteral("severity"), severityName(f.severity)},
                                    {QStringLiteral("section"), f.section},
                                    {QStringLiteral("key"), f.key},
                                    {QStringLiteral("label"), plainLabel(f.label)},
                                    {QStringLiteral("value"), f.value},
                                    {QStringLiteral("message"), f.message}};
        const QJsonObject result{{QStringLiteral("file"), shown},
                                 {QStringLiteral("usable"), report.usable()},
                                 {QStringLiteral("problems"), problems},
                                 {QStringLiteral("notes"), notes},
                                 {QStringLiteral("findings"), findings}};
        Console::out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented)));
    } else {
        QString text;
        for (const CheckFinding &f : report.findings)
            text += findingLine(f);
        text += report.usable()
            ? QStringLiteral("%1: usable (%2 notes)\n").arg(shown).arg(notes)
            : QStringLiteral("%1: not usable: %2 problems, %3 notes\n").arg(shown).arg(problems).arg(notes);
        Console::out(text);
    }
    return report.usable() ? ExitOk : ExitFailed;
}

} // namespace ld
