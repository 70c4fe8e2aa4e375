#pragma once
// The main window without its toolkit: the state of every control the logic
// reads or writes, the prize table, the frame store and the upload flags. It has
// one owner (the shell's TForm1, or a test) and every handler operates on it.
#include <array>
#include <functional>
#include <QHash>
#include <QRect>
#include <QString>

#include "form/Controls.h"
#include "form/Effects.h"
#include "form/Model.h"
#include "form/PasswordStore.h"
#include "form/TicketRow.h"
#include "form/DiskFileStore.h"
#include "form/SettingsFrame.h"
#include "form/UploadState.h"
#include "form/PrizeGridShape.h"
#include "form/PrizeTable.h"

struct HelpWindowState {
    bool visible = false;
    int picture = 0; // 1..3: Image1..Image3 shown; 0 none yet
};

struct GridEditorState {
    bool visible = false;
    QString text = QStringLiteral("100"); // the pen value
    QRect geometry{100, 87, 60, 21};      // in the table box's coordinates
    int editColumn = 0;                   // EditCell
    int editRow = 0;
    int focusRequests = 0; // bumped when the editor takes the focus with its text selected
};

class MainForm {
public:
    explicit MainForm(Effects &effects);
    MainForm(const MainForm &) = delete;
    MainForm &operator=(const MainForm &) = delete;

    Effects &fx;

    // Window.
    QRect window{0, 0, 1127, 727}; // outer geometry
    QString windowCaption = QStringLiteral("VK-抽奖控制器设置软件v2.0");

    // Top bar GroupBox2.
    PanelState GroupBox2;
    LabelState Label13; // StatusLine
    ProgressBarState cxProgressBar1;
    ComboBoxState ComboBox5; // port name
    ShapeState Shape1;       // link light
    ComboBoxState ComboBox_Type;
    std::optional<Model> model() const { return modelAt(ComboBox_Type.itemIndex); }
    ButtonState Button1;
    bool AdvancedMode = false; // Button1 then reads "退出高级设置"
    LabelState Label33;
    EditState Edit1;
    ButtonState Button2;

    // General settings GroupBox4.
    PanelState GroupBox4;
    ComboBoxState ComboBox_Init;
    CheckBoxState CheckBox2;
    ComboBoxState ComboBox_CJ;
    CheckBoxState CheckBox3;
    CheckBoxState CheckBox1;
    ComboBoxState ComboBox_ZJ;
    CheckBoxState CheckBox4;
    ComboBoxState ComboBox_XS;
    CheckBoxState CheckBox5;
    EditState Edit_TimeOut;
    ComboBoxState ComboBox_SD;
    LabelState Label28;
    ComboBoxState ComboBox1;
    LabelState Label14;
    ComboBoxState ComboBox_Num;
    CheckBoxState CheckBox6;
    ComboBoxState ComboBox_YS;
    ComboBoxState ComboBox_GL;
    ComboBoxState ComboBox_DYS;
    ComboBoxState ComboBox_UerType;
    ComboBoxState ComboBox14;

    // Prize table box GroupBox6.
    PanelState GroupBox6;
    ComboBoxState ComboBox12; // reset total
    GridEditorState HYEdit;
    PrizeGridShape StringGrid1;
    PrizeTable prize;
    bool WinTotalLocked = false;
    int SimLaneCursor = 1;

    // Ticket table GroupBoxCP.
    PanelState GroupBoxCP;
    std::array<TicketRow, 10> ticket;
    CheckBoxState CheckBox8;
    PanelState GroupBox3;
    PanelState GroupBox5;
    LabelState Label51;

    // Monitoring panel.
    PanelState Check;
    QString Memo1 = QStringLiteral("Memo1");
    ButtonState BitBtn17;
    CheckBoxState CheckBox7;
    TimerState Timer3{false, 10000};

    // Advanced panels.
    PanelState Speed_setting;
    LabelState Label6;
    EditState JaShu_Edit, JS_Edit, JSBS_Edit, BCQS_Edit, ZKSD_Edit, ZMSD_Edit, INIT_Edit;
    PanelState GroupBox1;
    std::array<ComboBoxState, 12> remoteKeys; // ComboBox_Key1_1 .. ComboBox_Key4_3

    // Upload exchange.
    TimerState Timer1{false, 1000};
    TimerState Timer5{false, 1000};
    UploadState upload;
    SettingsFrame frame;

    QString StartupDirectory;
    // Reads and writes settings documents and the offline file whole; a test may
    // point it at a double that fails on demand.
    FileStore *files = &m_diskFiles;
    PasswordStore AdvancedPassword; // salted digest in the tool's own settings file

    HelpWindowState Form2;

    // Lookup by control name, for the settings document, the shell's binding and
    // tests. Pointers stay valid for the life of the form.
    ComboBoxState *comboBox(const QString &name) const { return m_combos.value(name); }
    EditState *edit(const QString &name) const { return m_edits.value(name); }
    CheckBoxState *checkBox(const QString &name) const { return m_checks.value(name); }
    WidgetState *widget(const QString &name) const { return m_widgets.value(name); }
    const QHash<QString, ComboBoxState *> &comboBoxes() const { return m_combos; }
    const QHash<QString, EditState *> &edits() const { return m_edits; }
    const QHash<QString, CheckBoxState *> &checkBoxes() const { return m_checks; }
    const QHash<QString, WidgetState *> &widgets() const { return m_widgets; }

    static QString remoteKeyName(int index); // 0..11 -> "ComboBox_Key1_1" ..
    static const QStringList &speedEditNames();
    std::array<EditState *, 7> speedEdits();

    // Runs an operator's handler: a conversion error (or any other error) ends
    // it with a message box showing the error, and the program goes on.
    void runHandler(const std::function<void()> &handler);
    void showError(const QString &text);

private:
    DiskFileStore m_diskFiles;
    void registerControls();
    QHash<QString, ComboBoxState *> m_combos;
    QHash<QString, EditState *> m_edits;
    QHash<QString, CheckBoxState *> m_checks;
    QHash<QString, WidgetState *> m_widgets;
};
