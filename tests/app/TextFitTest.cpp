// Every text the window shows fits the control it sits in, in both languages:
// measured with the control's own font against its rectangle, less the room
// the style keeps for frames, margins and indicators. The window keeps its
// size; a text that does not fit must be shorter.
#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOption>

#include "TestShellHooks.h"
#include "app/InterfaceTranslators.h"
#include "app/MainWindow.h"
#include "app/StatisticsWindow.h"
#include "link/StatisticsSnapshot.h"

using namespace ld;

Q_DECLARE_METATYPE(ld::InterfaceLanguage)

namespace {

// QLineEdit keeps this much on each side of its text (QLineEditPrivate::horizontalMargin).
constexpr int LineEditTextMargin = 2;

QString misfit(const QWidget *w, const QString &text, const char *dimension, int needed, int room)
{
    const QString name
        = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1 \"%2\": needs %3 px %4, has %5")
        .arg(name, text)
        .arg(needed)
        .arg(QLatin1String(dimension))
        .arg(room);
}

int lineEditRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * LineEditTextMargin;
}

// What of the widget's own text does not fit; nothing for a widget without text.
QStringList misfitsOf(const QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    QStringList found;
    const auto check = [&](const QString &text, QSize needed, QSize room) {
        if (needed.width() > room.width())
            found << misfit(w, text, "wide", needed.width(), room.width());
        else if (needed.height() > room.height())
            found << misfit(w, text, "high", needed.height(), room.height());
    };
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        const QRect room
            = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | (label->buddy() ? Qt::TextShowMnemonic : 0);
        check(label->text(), fm.boundingRect(room, flags, label->text()).size(), room.size());
    } else if (const auto *checkBox = qobject_cast<const QCheckBox *>(w)) {
        if (checkBox->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(checkBox);
        option.text = checkBox->text();
        const QRect room = checkBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, checkBox);
        check(checkBox->text(), fm.size(Qt::TextShowMnemonic, checkBox->text()), room.size());
    } else if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        if (button->text().isEmpty())
            return {};
        // The style's own size for the text, without its minimum width for
        // dialog buttons: the frame on each side and the button's margin.
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle *style = button->style();
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const QSize text = fm.size(Qt::TextShowMnemonic, button->text());
        check(button->text(), text + QSize(2 * frame + margin, 2 * frame), button->size());
    } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        // The closed list shows its chosen entry: every entry must fit.
        const int room = combo->lineEdit() ? lineEditRoom(combo->lineEdit()) : [&] {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            return combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        }();
        QStringList texts{combo->currentText()};
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        for (const QString &text : std::as_const(texts)) {
            if (!text.isEmpty())
                check(text, QSize(fm.horizontalAdvance(text), 0), QSize(room, 0));
        }
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (qobject_cast<const QComboBox *>(edit->parentWidget()) || edit->displayText().isEmpty())
            return {};
        check(edit->displayText(), QSize(fm.horizontalAdvance(edit->displayText()), fm.height()),
              QSize(lineEditRoom(edit), edit->height()));
    } else if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        check(box->title(), QSize(label.right() + 1, 0), QSize(box->width(), 0));
    } else if (const auto *list = qobject_cast<const QListWidget *>(w)) {
        // A list's lines: the widest as the view lays it out, against its viewport.
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            check(text, QSize(list->sizeHintForIndex(list->model()->index(i, 0)).width(), 0),
                  QSize(list->viewport()->width(), 0));
        }
    } else if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = header->model()->headerData(i, header->orientation()).toString();
            check(text, QSize(fm.horizontalAdvance(text) + 2 * margin, 0), QSize(header->sectionSize(i), 0));
        }
    }
    return found;
}

// The original's layout already clips this source text: the Chinese captions
// are the system's own and the places are the original's, so it stays.
bool clippedInTheOriginal(const QString &misfit)
{
    return misfit.startsWith(QStringLiteral("drawEffect \"流水前闪3次\""));
}

// What does not fit, each text in its room once (the ticket table's ten rows
// repeat theirs), said where it was first seen.
struct Misfits {
    QStringList found;
    QSet<QString> seen;

    void collect(const QWidget *window, const QString &situation)
    {
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window))
                continue;
            for (const QString &m : misfitsOf(w)) {
                const QString textAndRoom = m.mid(m.indexOf(u'"'));
                if (!seen.contains(textAndRoom) && !clippedInTheOriginal(m)) {
                    seen.insert(textAndRoom);
                    found << situation + QStringLiteral(": ") + m;
                }
            }
        }
    }
};

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_userData;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData.path())); }

    void everyTextFitsItsControl_data()
    {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::newRow("Chinese") << InterfaceLanguage::Chinese;
        QTest::newRow("English") << InterfaceLanguage::English;
    }
    void everyTextFitsItsControl()
    {
        QFETCH(InterfaceLanguage, language);
        const InterfaceTranslators translators(language);
        QTemporaryDir start;
        QVERIFY(QDir::setCurrent(start.path()));
        MainWindow window(testShellHooks([](const MessageBoxRequest &) {}));
        window.state().advancedPassword.setFilePath(start.filePath(QStringLiteral("AdvancedPassword.ini")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto press = [&](const char *name) {
            auto *b = window.findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(b && b->isVisible(), name);
            b->click();
        };
        auto *models = window.findChild<QComboBox *>(QStringLiteral("modelList"));

        Misfits misfits;
        // Each model shows its own panels and captions, in basic and advanced mode.
        for (const bool advanced : {false, true}) {
            if (advanced) {
                press("advancedButton");
                QTest::keyClicks(window.findChild<QLineEdit *>(QStringLiteral("passwordField")),
                                 QStringLiteral("241753"));
                press("passwordButton");
                QVERIFY(window.findChild<QWidget *>(QStringLiteral("speedPanel"))->isVisible());
            }
            const QSize size = window.size();
            for (int model = 0; model < models->count(); ++model) {
                models->setCurrentIndex(model);
                emit models->activated(model);
                misfits.collect(&window,
                                models->itemText(model) + (advanced ? QStringLiteral(", advanced") : QString()));
            }
            QCOMPARE(window.size(), size);
        }
        press("monitorButton");
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("monitorPanel"))->isVisible());
        misfits.collect(&window, QStringLiteral("monitor"));

        // The statistics window with a download and a line it could not read.
        StatisticsSnapshot download = readStatistics(
            QStringLiteral("1\t\t5\t\t3\t\t100\t 7\t\t1 \r\n2\t\t6\t\t3\t\t100\t 8\t\t1 \r\n?\r\n"), 2, Model::LD100);
        download.time = QDateTime::fromString(QStringLiteral("2026-03-01T09:00:00+08:00"), Qt::ISODate);
        download.port = QStringLiteral("/dev/ttyUSB0"); // a long port name: the history's widest line
        StatisticsWindow &statistics = window.statisticsWindow();
        statistics.addDownload(download);
        statistics.show();
        QVERIFY(QTest::qWaitForWindowExposed(&statistics));
        misfits.collect(&statistics, QStringLiteral("statistics"));

        // QtTest cuts a long message short: each misfit gets its own line.
        for (const QString &m : std::as_const(misfits.found))
            qWarning().noquote() << "does not fit:" << m;
        QVERIFY2(misfits.found.isEmpty(),
                 qPrintable(QStringLiteral("%1 text(s) do not fit").arg(misfits.found.size())));
    }
};

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
