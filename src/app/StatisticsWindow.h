#pragma once
// The statistics window: this session's downloads, or one machine's of every
// run as the ledger keeps them, as a table per lane, a chart, the history
// with a baseline, and the exports. Non-modal and resizable; it takes every
// download that ends while the program runs, the automatic ones too. What it
// shows comes from StatisticsHistory; it only draws that.
#include <QHash>
#include <QWidget>

#include "link/StatisticsHistory.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ld {

class LedgerKeeper;
class MainForm;
class StatisticsChart;

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the history it is given, which may already hold downloads that
    // ended before the window was built, and adds to it.
    // The ledger, where there is one, lists the machines and their downloads.
    StatisticsWindow(MainForm &form, StatisticsHistory &history, LedgerKeeper *ledger = nullptr,
                     QWidget *parent = nullptr);

    // Its title, also the caption of the button that opens it.
    static QString title();

    void addDownload(const StatisticsSnapshot &snapshot);
    // What the window shows: this session's downloads, or the chosen machine's.
    const StatisticsHistory &history() const { return *m_shown; }

    void exportCsv();
    void exportPicture();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Within what the desktop leaves to windows: a laptop at 150 % has less
    // room than the window's usual size.
    void fitToScreen();
    void followLateFrame();
    void refresh();
    void listMachines();
    void showMachine();

    MainForm &m_form;
    StatisticsHistory &m_history;
    LedgerKeeper *m_ledger;
    StatisticsHistory m_machineHistory;
    StatisticsHistory *m_shown;
    QComboBox *m_machines;
    QLabel *m_lastSent;
    QHash<QString, QString> m_lastSentTexts; // by machine
    QListWidget *m_list;
    QPushButton *m_baseline;
    QTableWidget *m_table;
    QLabel *m_problems;
    StatisticsChart *m_chart;
    QPushButton *m_exportCsv;
    QPushButton *m_exportPicture;
    QSize m_fittedFrame; // the frame fitToScreen counted
};

} // namespace ld
