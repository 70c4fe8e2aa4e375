// The main window's binding: the name-to-widget maps, the widgets that record
// an operator's change, and the sync that brings every widget in line with the
// core's state with signals blocked.
#include "app/MainWindow.h"
#include "app/PrizeGridView.h"
#include "app/HelpWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>

#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "settings/AdvancedMode.h"

namespace ld {

namespace {

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The one list whose shown text may differ from the state's: with no port the
// chooser says so in the window's language, while the state keeps the text
// Config.ini stores.
const QString PortChooser = QStringLiteral("portList");

QString shownComboText(const QString &name, const QString &stateText)
{
    return name == PortChooser ? portChooserCaption(stateText) : stateText;
}

QString stateComboText(const QString &name, const QString &shownText)
{
    return name == PortChooser ? portChooserText(shownText) : shownText;
}

void setCaption(QWidget *widget, const QString &caption)
{
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        if (box->title() != caption)
            box->setTitle(caption);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text() != caption)
            label->setText(caption);
    } else if (auto *btn = qobject_cast<QAbstractButton *>(widget)) {
        if (btn->text() != caption)
            btn->setText(caption);
    }
}

// Editable, with the list's pop-up left until it first opens: setEditable()
// builds the whole pop-up at once (a list view, its scroll bars and
// scrollers: some 24 kB a box, and the window has over a hundred boxes).
void makeEditable(QComboBox *combo)
{
    auto *edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    combo->setLineEdit(edit);
}

} // namespace

QWidget *MainWindow::panel(const QString &name, QWidget *parent)
{
    WidgetState *s = m_form->widget(name);
    auto *box = new QGroupBox(s ? s->caption : QString(), parent);
    box->setObjectName(name);
    // Panels share one area and cover each other: they must not show through.
    box->setAutoFillBackground(true);
    if (s && !s->geometry.isNull())
        box->setGeometry(s->geometry);
    m_widgets.insert(name, box);
    return box;
}

QLabel *MainWindow::staticLabel(QWidget *parent, const QString &text, QRect geometry, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    if (!name.isEmpty()) {
        label->setObjectName(name);
        if (m_form->widget(name))
            m_widgets.insert(name, label);
    }
    return label;
}

QComboBox *MainWindow::comboBox(QWidget *parent, const QString &name, QRect geometry)
{
    ComboBoxState *s = m_form->comboBox(name);
    Q_ASSERT(s);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Entries are texts alone, save the ports' (they carry each port's
    // details): a list of strings holds them without an item object each.
    // Set before the edit field, whose completer would follow the change.
    if (name != PortChooser)
        combo->setModel(new QStringListModel(combo));
    makeEditable(combo);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(16);
    combo->setGeometry(geometry);
    combo->setAccessibleName(s->label);
    combo->installEventFilter(this);
    m_combos.insert(name, combo);
    // Qt selects the entry matching the typed text when editing finishes (Enter
    // or focus out) and reports it as a pick. A typed text selects nothing, and
    // neither key nor focus is a change: cut those links.
    disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
    disconnect(combo->lineEdit(), SIGNAL(returnPressed()), combo, nullptr);

    // Picking an entry and every change of the text are the operator's change,
    // whether typed, pasted or set by an assistive tool: the program's own
    // syncs run with signals blocked.
    connect(combo, &QComboBox::activated, this,
            [this, name](int index) { operatorChange(name, [&] { m_form->comboBox(name)->select(index); }); });
    connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this, name, combo](const QString &text) {
        // A pick puts the entry's text in first; its activation follows and
        // records the pick. Between syncs the positions differ only then.
        if (combo->currentIndex() != m_form->comboBox(name)->itemIndex)
            return;
        operatorChange(name, [&] { m_form->comboBox(name)->setText(stateComboText(name, text)); });
    });
    return combo;
}

QLineEdit *MainWindow::lineEdit(QWidget *parent, const QString &name, QRect geometry)
{
    EditState *s = m_form->edit(name);
    Q_ASSERT(s);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setAccessibleName(s->label);
    m_edits.insert(name, edit);
    // Every change of the text is the operator's change too: a status text
    // about this field may have to go.
    connect(edit, &QLineEdit::textChanged, this,
            [this, name](const QString &text) { operatorChange(name, [&] { m_form->edit(name)->text = text; }); });
    return edit;
}

QCheckBox *MainWindow::checkBox(QWidget *parent, const QString &name, QRect geometry)
{
    CheckBoxState *s = m_form->checkBox(name);
    Q_ASSERT(s);
    auto *check = new QCheckBox(s->caption, parent);
    check->setObjectName(name);
    check->setGeometry(geometry);
    if (!s->caption.isEmpty())
        check->setAccessibleName(s->caption);
    m_checks.insert(name, check);
    // Toggled, not clicked: an assistive tool's toggle clicks nothing.
    connect(check, &QCheckBox::toggled, this,
            [this, name](bool checked) { operatorChange(name, [&] { m_form->checkBox(name)->checked = checked; }); });
    return check;
}

QPushButton *MainWindow::button(QWidget *parent, const QString &name, const QString &caption, QRect geometry,
                                std::function<void(MainForm &)> handler)
{
    auto *btn = new QPushButton(caption, parent);
    btn->setObjectName(name);
    btn->setGeometry(geometry);
    btn->setAutoDefault(false);
    if (m_form->widget(name))
        m_widgets.insert(name, btn);
    connect(btn, &QPushButton::clicked, this, [this, handler] { handle([&] { handler(*m_form); }); });
    return btn;
}

void MainWindow::anchorBottom(QWidget *widget, int designHeight)
{
    m_bottomAnchored.append({widget, designHeight});
}

void MainWindow::applyAnchors()
{
    const int dh = m_content->height() - DesignClientHeight;
    for (const auto &[widget, designHeight] : std::as_const(m_bottomAnchored))
        widget->resize(widget->width(), std::max(0, designHeight + dh));
}

// At the basic width the designed frame covers everything from x = 672 on; a
// thinner frame would let a shown remote-key panel peek in at the right edge.
// Those panels are drawn only once the page inside the window is wider: the
// outer width also counts a frame the window manager may have put around an
// inside of the whole basic width, and the inside a scroll bar.
bool MainWindow::liesOutsideWindow(const QString &panel) const
{
    return (panel == QLatin1String("speedPanel") || panel == QLatin1String("remoteKeyPanel"))
        && m_content->width() <= BasicWindowWidth;
}

void MainWindow::syncRightHandPanels()
{
    for (const QString &name : {QStringLiteral("speedPanel"), QStringLiteral("remoteKeyPanel")})
        m_widgets.value(name)->setVisible(m_form->widget(name)->visible && !liesOutsideWindow(name));
}

void MainWindow::syncWindowGeometry()
{
    if (m_form->window != m_appliedWindow)
        applyWindowGeometry(m_form->window);
}

// The core speaks of the outer size; the frame is known only once the window
// is shown, so the target is applied again then. The window keeps within the
// part of the screen left to windows; what it then cuts off scrolls.
void MainWindow::applyWindowGeometry(const QRect &outer)
{
    m_targetWindow = outer;
    const QSize frame = frameGeometry().size() - size();
    const QRect area = m_effects->screenArea();
    QRect placed = outer;
    if (!area.isEmpty()) {
        placed.setSize(outer.size().boundedTo(area.size()));
        // A page that scrolls up and down keeps its width beside the scroll bar.
        if (placed.height() < BasicWindowHeight)
            placed.setWidth(std::min(outer.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent), area.width()));
        placed.moveLeft(std::clamp(outer.left(), area.left(), area.left() + area.width() - placed.width()));
        placed.moveTop(std::clamp(outer.top(), area.top(), area.top() + area.height() - placed.height()));
    }
    m_appliedFrame = frame;
    fitContent();
    resize(placed.size() - frame);
    move(placed.topLeft());
    m_appliedWindow = m_form->window = QRect(placed.topLeft(), size() + frame);
}

// A window manager may put its frame around the window after it is shown;
// the core's size and place then count it once it is known.
void MainWindow::followLateFrame()
{
    if (!m_created || !isVisible() || !m_targetWindow.isValid())
        return;
    if (frameGeometry().size() - size() != m_appliedFrame)
        applyWindowGeometry(m_targetWindow);
}

// The page is as large as the window the design asks for: the basic or the
// advanced width, and the height a start gives. A larger window stretches it,
// as the design's anchors say; a smaller one shows scroll bars.
void MainWindow::fitContent()
{
    if (!m_content)
        return;
    const QSize frame = frameGeometry().size() - size();
    const int width = isAdvancedMode(*m_form) ? AdvancedWindowWidth : BasicWindowWidth;
    m_content->setMinimumSize(QSize(width, BasicWindowHeight) - frame);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_targetWindow.isValid())
        applyWindowGeometry(m_targetWindow);
}

// Received text is appended to the widget, so a chunk costs the same however
// much text is shown; the whole text is set only when the state's was
// replaced. An operator reading further up keeps the place.
void MainWindow::syncFromState()
{
    syncControls(false);
}

void MainWindow::syncChanged()
{
    syncControls(true);
}

// Only operator actions change widgets behind the state's back, and each is
// followed by a whole sync; between them a widget still shows what was drawn.
void MainWindow::syncControls(bool onlyChanged)
{
    MainForm &f = *m_form;
    const auto unchanged = [onlyChanged](auto &applied, const QString &name, const auto &state) {
        const auto at = applied.constFind(name);
        if (onlyChanged && at != applied.cend() && *at == state)
            return true;
        applied.insert(name, state);
        return false;
    };

    bool portListDrawn = false; // refilling the list drops what each entry carried
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        const ComboBoxState &s = *f.comboBox(it.key());
        if (unchanged(m_appliedCombos, it.key(), s))
            continue;
        QComboBox *w = it.value();
        portListDrawn = portListDrawn || w == m_combos.value(PortChooser);
        const QSignalBlocker block(w);
        const QSignalBlocker blockEdit(w->lineEdit());
        const int cursor = w->lineEdit()->cursorPosition();
        if (w->count() != s.items.size() || itemsOf(w) != s.items) {
            if (auto *texts = qobject_cast<QStringListModel *>(w->model())) {
                texts->setStringList(s.items);
            } else {
                w->clear();
                w->addItems(s.items);
            }
        }
        if (w->currentIndex() != s.itemIndex)
            w->setCurrentIndex(s.itemIndex);
        const QString shown = shownComboText(it.key(), s.text);
        if (w->lineEdit()->text() != shown) {
            w->lineEdit()->setText(shown);
            w->lineEdit()->setCursorPosition(std::min<int>(cursor, shown.size()));
        }
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
    }
    if (portListDrawn || f.portDetails != m_appliedPortDetails) {
        m_appliedPortDetails = f.portDetails;
        QComboBox *ports = m_combos.value(PortChooser);
        for (int i = 0; i < ports->count(); ++i) {
            const QString details = f.portDetails.value(i);
            if (ports->itemData(i, Qt::UserRole).toString() != details)
                ports->setItemData(i, details, Qt::UserRole);
        }
        const QString current = f.portDetails.value(f.portList.items.indexOf(f.portList.text));
        if (ports->toolTip() != current)
            ports->setToolTip(current);
    }
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const EditState &s = *f.edit(it.key());
        if (unchanged(m_appliedEdits, it.key(), s))
            continue;
        QLineEdit *w = it.value();
        const QSignalBlocker block(w);
        if (w->text() != s.text)
            w->setText(s.text);
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        const CheckBoxState &s = *f.checkBox(it.key());
        if (unchanged(m_appliedChecks, it.key(), s))
            continue;
        QCheckBox *w = it.value();
        const QSignalBlocker block(w);
        w->setChecked(s.checked);
        if (w->text() != s.caption) {
            w->setText(s.caption);
            if (!s.caption.isEmpty()) // the model's caption set is also what a screen reader says
                w->setAccessibleName(s.caption);
        }
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
    }
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        const WidgetState *s = f.widget(it.key());
        QWidget *w = it.value();
        if (!s || unchanged(m_appliedWidgets, it.key(), *s))
            continue;
        setCaption(w, s->caption);
        if (!s->geometry.isNull() && w->pos() != s->geometry.topLeft())
            w->move(s->geometry.topLeft());
        w->setEnabled(s->enabled);
        w->setVisible(s->visible && !liesOutsideWindow(it.key()));
    }

    m_progress->setValue(std::clamp(f.uploadProgress.position, 0, 100));
    m_progress->setVisible(f.uploadProgress.visible);
    m_machineLabel->setVisible(!f.passwordField.visible); // the password row takes its place while asked for
    if (m_appliedLamp != f.linkLight.brush) {
        // A style sheet is costly to apply, and the lamp rarely changes.
        m_appliedLamp = f.linkLight.brush;
        const QString lamp = f.linkLight.brush == LampColour::Red ? QStringLiteral("red") : QStringLiteral("white");
        m_linkLight->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid black; border-radius: 8px;").arg(lamp));
        m_linkLight->setAccessibleName(f.linkLight.brush == LampColour::Red ? tr("串口已打开") : tr("串口已关闭"));
    }
    const QString notice = autoDownloadNotice(f);
    if (m_linkLight->toolTip() != notice) {
        m_linkLight->setToolTip(notice);
        m_linkLight->setAccessibleDescription(notice);
    }
    // A path or a long text may not fit the line.
    if (m_statusLine->toolTip() != f.statusLine.caption)
        m_statusLine->setToolTip(f.statusLine.caption);

    {
        const QSignalBlocker block(m_gridEditor);
        if (m_gridEditor->text() != f.gridEditor.text)
            m_gridEditor->setText(f.gridEditor.text);
        m_gridEditor->setGeometry(f.gridEditor.geometry);
        m_gridEditor->setVisible(f.gridEditor.visible);
    }
    syncMemo();
    // No link event touches the prize table or its shape.
    if (!onlyChanged)
        m_grid->refresh();
    m_changePassword->setVisible(isAdvancedMode(f));

    if (m_help && f.helpWindow.visible && (!m_help->isVisible() || m_help->picture() != f.helpWindow.picture))
        m_help->showPicture(f.helpWindow.picture);

    syncWindowGeometry();
    if (!onlyChanged)
        applyAnchors();
}

} // namespace ld
