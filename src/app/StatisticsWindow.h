#pragma once
// The statistics window: this session's downloads, or one machine's of every
// run over a range of days as the ledger keeps them, as a table per lane, a
// chart per lane and one over time, the history with a baseline, and the
// exports. Non-modal and resizable; it takes every
// download that ends while the program runs, the automatic ones too. What it
// shows comes from StatisticsHistory; it only draws that.
#include <optional>
#include <QHash>
#include <QWidget>

#include "ledger/LedgerRecords.h"
#include "link/StatisticsHistory.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ld {

class LedgerKeeper;
class MainForm;
class StatisticsChart;
class StatisticsTimeChart;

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
    // Reads the ledger's machines again (a machine named, an upload recorded
    // since); the one chosen stays chosen.
    void listMachines();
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
    void chooseMachine();
    void showMachine();
    // The history of the machine's downloads in the range, with the baseline
    // chosen among them kept even when the range has moved past it.
    void listMachineDownloads();
    void showTimeline();
    bool machineShown() const { return m_shown == &m_machineHistory; }
    // What the chart over time and the exports cover: the machine's downloads
    // in the range, or this session's.
    QList<LedgerDownload> rangeDownloads() const;
    QString timelineCaption() const;

    MainForm &m_form;
    StatisticsHistory &m_history;
    QWidget *m_historyPanel = nullptr;
    int m_historyWidth = 0; // as wide as its usual lines
    LedgerKeeper *m_ledger;
    StatisticsHistory m_machineHistory;
    StatisticsHistory *m_shown;
    QComboBox *m_machines;
    QLabel *m_lastSent;
    QDateEdit *m_firstDay;
    QDateEdit *m_lastDay;
    QPushButton *m_allDays;
    bool m_daysChosen = false;      // else every day the ledger holds
    QList<LedgerDownload> m_found;  // the chosen machine's downloads in the range, oldest first
    QList<LedgerDownload> m_listed; // beside each of m_machineHistory's downloads
    std::optional<LedgerDownload> m_machineBaseline;
    QHash<QString, QString> m_lastSentTexts; // by machine
    QListWidget *m_list;
    QPushButton *m_baseline;
    QTableWidget *m_table;
    QLabel *m_problems;
    StatisticsChart *m_chart;
    QTabWidget *m_charts;
    QWidget *m_timeTab;
    QComboBox *m_timelineLane;
    StatisticsTimeChart *m_timeChart;
    QPushButton *m_exportCsv;
    QPushButton *m_exportPicture;
    QSize m_fittedFrame; // the frame fitToScreen counted
};

} // namespace ld
