#pragma once
// The six controller models, known by their position in modelList: the
// settings documents store that position and the controller's identity reply
// is checked against it, so the order is fixed.
#include <optional>
#include <QCoreApplication>
#include <QString>

namespace ld {

enum class Model {
    LD100 = 0,
    LD12 = 1,
    LD14 = 2,
    LD16MP3 = 3,
    CP01 = 4,
    CP02 = 5
};

// The captions of the six sound and display flags, which differ by model.
// In the window's language, so made on each use.
struct ModelCaptions {
    Q_DECLARE_TR_FUNCTIONS(ld::ModelCaptions)

public:
    QString powerOnSound, startSound, stepSound, winSound, advertSound, displayOffOrBuzzer;

    static ModelCaptions firstSet();  // LD-100, LD-12, LD-14
    static ModelCaptions secondSet(); // LD-16_MP3
};

struct ModelInfo {
    Model model;
    QString name;                // the entry of modelList, as files and the command line name it
    int maxLanes;                // what the lane count is cut to
    bool ticket;                 // set up through the ticket table, sent as the ticket frame
    bool remoteKeyPanel;         // advanced mode shows the remote keys (LD-12 and LD-14 have none)
    ModelCaptions (*captions)(); // flag captions; ticket models show none
};

// The table of models in list order.
const ModelInfo *modelTable();
constexpr int ModelCount = 6;
const ModelInfo &modelInfo(Model model);

// A list position (modelList.itemIndex) to its model; none for -1 (a typed
// name) or a position past the list.
std::optional<Model> modelAt(int listPosition);
bool isTicketModel(std::optional<Model> model);

// The window's outer width in basic mode and with the advanced panels shown.
constexpr int BasicWindowWidth = 680;
constexpr int AdvancedWindowWidth = 898;
constexpr int BasicWindowHeight = 526; // the height a start gives the window

} // namespace ld
