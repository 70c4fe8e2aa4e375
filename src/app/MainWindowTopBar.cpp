// The top bar: status line, password row, ports, model and the language menu.
#include "app/MainWindow.h"
#include "app/PanelRows.h"
#include "app/PasswordChangeDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include "form/DiskFileStore.h"
#include "form/SharedTexts.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "settings/AdvancedMode.h"

namespace ld {

namespace {

constexpr int PortPollMs = 2000;

// A port list entry: the name, which alone is stored and opened, with what
// the system says of the port beside it.
class PortEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString details = index.data(Qt::UserRole).toString();
        if (!details.isEmpty())
            option->text += QStringLiteral("   ") + details;
    }
};

// A control's place inside its panel, by objectName.
struct Place {
    const char *name;
    QRect geometry;
};

template <std::size_t N> QRect placeOf(const Place (&table)[N], const char *name)
{
    for (const Place &p : table) {
        if (qstrcmp(p.name, name) == 0)
            return p.geometry;
    }
    Q_ASSERT_X(false, "placeOf", name);
    return {};
}

// topBar, the top bar.
const Place TopBar[] = {
    {"statusLine", {8, 6, 290, 36}}, // two lines: a failed upload's second says what it left behind
    {"uploadProgress", {300, 16, 110, 16}},
    {"machineName", {416, 12, 132, RowHeight}}, // the password row's place, left of the change button
    {"passwordLabel", {416, 12, 76, RowHeight}},
    {"passwordField", {492, 12, 80, RowHeight}},
    {"passwordButton", {576, 11, 50, 24}},
    {"changePasswordButton", {552, 11, 104, 24}},
    {"refreshPortsButton", {8, 46, 104, 26}},
    {"portList", {116, 47, 100, RowHeight + 2}},
    {"linkLight", {220, 51, 16, 16}},
    {"LabelFor_modelList", {242, 47, 76, RowHeight + 2}},
    {"modelList", {318, 47, 126, RowHeight + 2}},
    {"advancedButton", {450, 46, 96, 26}},
    {"monitorButton", {552, 46, 104, 26}},
};

} // namespace

void MainWindow::buildTopBar()
{
    QWidget *bar = panel(QStringLiteral("topBar"), m_content);

    m_statusLine
        = staticLabel(bar, m_form->statusLine.caption, placeOf(TopBar, "statusLine"), QStringLiteral("statusLine"));
    m_statusLine->setStyleSheet(QStringLiteral("color: red;"));
    m_statusLine->setWordWrap(true);
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("uploadProgress"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(placeOf(TopBar, "uploadProgress"));

    m_machineLabel = new QLabel(bar);
    m_machineLabel->setObjectName(QStringLiteral("machineName"));
    m_machineLabel->setGeometry(placeOf(TopBar, "machineName"));

    staticLabel(bar, m_form->passwordLabel.caption, placeOf(TopBar, "passwordLabel"), QStringLiteral("passwordLabel"));
    QLineEdit *password = lineEdit(bar, QStringLiteral("passwordField"), placeOf(TopBar, "passwordField"));
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*', not the style's dot
    button(bar, QStringLiteral("passwordButton"), m_form->passwordButton.caption, placeOf(TopBar, "passwordButton"),
           submitAdvancedPassword);
    connect(password, &QLineEdit::returnPressed, this, [this] { handle([&] { submitAdvancedPassword(*m_form); }); });
    // Offered in advanced mode only, in the place of the then hidden password row.
    m_changePassword = new QPushButton(tr("修改密码"), bar);
    m_changePassword->setObjectName(QStringLiteral("changePasswordButton"));
    m_changePassword->setGeometry(placeOf(TopBar, "changePasswordButton"));
    m_changePassword->setAutoDefault(false);
    m_changePassword->hide();
    connect(m_changePassword, &QPushButton::clicked, this, [this] {
        PasswordChangeDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            handle([&] { changeAdvancedPassword(*m_form, dialog.newPassword(), dialog.repeated()); });
    });

    button(bar, QStringLiteral("refreshPortsButton"), tr("串口号刷新--->"), placeOf(TopBar, "refreshPortsButton"),
           refreshPortList);
    QComboBox *ports = comboBox(bar, QStringLiteral("portList"), placeOf(TopBar, "portList"));
    ports->setItemDelegate(new PortEntryDelegate(ports));
    ports->view()->setMinimumWidth(360);
    // Adapters come and go: the list follows, polled (bench/MainWindowBench's
    // BM_PortEnumeration measures one enumeration). An open list is left
    // alone while the operator picks from it.
    auto *portPoll = new QTimer(this);
    portPoll->setObjectName(QStringLiteral("portPollTimer"));
    portPoll->setInterval(PortPollMs);
    connect(portPoll, &QTimer::timeout, this, [this, ports] {
        if (!ports->view()->isVisible() && !portListShows(*m_form, m_effects->availablePorts()))
            handle([&] { followAvailablePorts(*m_form); });
    });
    portPoll->start();
    m_linkLight = new QWidget(bar);
    m_linkLight->setObjectName(QStringLiteral("linkLight"));
    m_linkLight->setGeometry(placeOf(TopBar, "linkLight"));
    staticLabel(bar, m_form->modelList.label, placeOf(TopBar, "LabelFor_modelList"));
    comboBox(bar, QStringLiteral("modelList"), placeOf(TopBar, "modelList"));
    QPushButton *advanced = button(bar, QStringLiteral("advancedButton"), m_form->advancedButton.caption,
                                   placeOf(TopBar, "advancedButton"), toggleAdvancedMode);
    // The password row appears to be typed into.
    connect(advanced, &QPushButton::clicked, password, [this, password] {
        if (m_form->passwordField.visible) {
            password->setFocus(Qt::OtherFocusReason);
            password->selectAll();
        }
    });
    button(bar, QStringLiteral("monitorButton"), tr("查询实时数据"), placeOf(TopBar, "monitorButton"),
           openMonitorPanel);
    buildLanguageMenu(bar);
    buildLedgerFileEntry(bar);
}

// The language is chosen from the title area's context menu, so that it covers
// no control. Each entry is the language's own name, readable whatever the
// window speaks now.
void MainWindow::buildLanguageMenu(QWidget *titleArea)
{
    titleArea->setContextMenuPolicy(Qt::ActionsContextMenu);
    titleArea->setToolTip(tr("右键单击此处可选择界面语言（Language）和账本文件"));
    auto *group = new QActionGroup(titleArea);
    const std::pair<InterfaceLanguage, QString> entries[] = {
        {InterfaceLanguage::Chinese, QStringLiteral("中文")},
        {InterfaceLanguage::English, QStringLiteral("English")},
    };
    for (const auto &[language, name] : entries) {
        auto *action = new QAction(name, group);
        action->setObjectName(language == InterfaceLanguage::English ? QStringLiteral("chooseEnglish")
                                                                     : QStringLiteral("chooseChinese"));
        action->setCheckable(true);
        titleArea->addAction(action);
        m_languageActions[std::size_t(language)] = action;
        connect(action, &QAction::triggered, this, [this, language = language] { chooseLanguage(language); });
    }
    showChosenLanguage();
}

void MainWindow::setLanguageChoiceFile(const QString &path)
{
    m_languageChoiceFile = path;
    showChosenLanguage();
}

void MainWindow::showChosenLanguage()
{
    DiskFileStore files;
    const InterfaceLanguage language
        = LanguageChoice(files, m_languageChoiceFile).effective(QLocale::system().uiLanguages());
    m_languageActions[std::size_t(language)]->setChecked(true);
}

// The captions were made in the language the window started in; a new
// language takes effect at the next start, and the box says so.
void MainWindow::chooseLanguage(InterfaceLanguage language)
{
    DiskFileStore files;
    QString error;
    if (!LanguageChoice(files, m_languageChoiceFile).choose(language, &error)) {
        showChosenLanguage();
        m_effects->showMessage(
            {tr("无法保存界面语言的选择：%1").arg(error), SharedTexts::errorCaption(), MessageIcon::Error, false});
        return;
    }
    const QString text = language == InterfaceLanguage::English ? tr("下次启动本程序时，界面将使用英文（English）。")
                                                                : tr("下次启动本程序时，界面将使用中文。");
    m_effects->showMessage({text, SharedTexts::informationCaption(), MessageIcon::Information, false});
}

} // namespace ld
