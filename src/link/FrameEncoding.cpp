/*
 * Turns the form's settings into the frame elements for the controller, in one of two layouts
 * picked by the chosen model. Each encoder reads the fields in a fixed order through a
 * FrameWriter, which fills its own frame and copies it over the form's in the closing commitTo. An
 * element's position comes solely from the order of the calls, so adding, dropping or moving one
 * shifts everything after it.
 */
#include "link/FrameEncoding.h"

#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace ld {

WordBytes wordBytes(qint32 value)
{
    // 300 is 0x012C and gives 0x01, 0x2C; 70000 is 0x11170 and loses its top bit, giving 0x11,
    // 0x70.
    if (value >= 0)
        return {quint8((value >> 8) & 0xFF), quint8(value & 0xFF)};
    // The controller expects negatives this way: each byte is all ones where the
    // magnitude's byte is set, zero where it is not.
    const quint32 magnitude = quint32(-qint64(value)) & 0xFFFF;
    // -300 gives 0xFF, 0xFF and -256 gives 0xFF, 0x00. Widening to 64 bits before negating keeps
    // the smallest qint32 from overflowing.
    return {quint8((magnitude >> 8) ? 0xFF : 0x00), quint8((magnitude & 0xFF) ? 0xFF : 0x00)};
}

namespace {

// Builds one encoding in a scratch store, so that a field that does not convert
// leaves the previous encoding in the form untouched.
class FrameWriter {
public:
    // lastIndex is the index of the last element written, not a count, so it moves before the
    // store.
    void element(qint32 value) { m_frame.elements[++m_frame.lastIndex] = value; }
    void flag(const CheckBoxState &box) { element(box.checked ? 1 : 0); }
    void choice(const ComboBoxState &list) { element(list.itemIndex); }
    // Goes out as one unsplit element, where word() takes two.
    void number(const QString &text, const QString &label) { element(strictInt(text, label)); }
    void number(const ComboBoxState &list) { number(list.text, list.label); }
    void word(qint32 value)
    {
        const WordBytes w = wordBytes(value);
        element(w.high);
        element(w.low);
    }
    void word(const EditState &edit) { word(strictInt(edit.text, edit.label)); }
    void word(const ComboBoxState &list) { word(strictInt(list.text, list.label)); }
    void zeros(int count)
    {
        for (int i = 0; i < count; ++i)
            element(0);
    }
    void commitTo(SettingsFrame &store) const { store = m_frame; }

private:
    SettingsFrame m_frame;
};

// Seven words, so 14 elements, shared by both layouts: a change here moves what follows in each.
void appendSpeedWords(FrameWriter &out, MainForm &form)
{
    out.word(form.acceleration);
    out.word(form.deceleration);
    out.word(form.holdRounds);
    out.word(form.fastestSpeed);
    out.word(form.slowestSpeed);
    out.word(form.initialSpeed);
    out.word(form.speedStep);
}

// Lanes the controller model always receives, whatever the lane count says.
// A ticket model or no model at all gets the smallest ring's count.
int modelLanes(std::optional<Model> model)
{
    return model && !modelInfo(*model).ticket ? modelInfo(*model).maxLanes : 12;
}

} // namespace

void encodeSettingsFrame(MainForm &form)
{
    const int model = form.modelList.itemIndex;
    const bool mp3 = form.model() == Model::LD16MP3;
    FrameWriter out;
    out.flag(form.stepSound);
    out.flag(form.displayOffOrBuzzer);
    out.choice(form.powerOnEffect);
    out.flag(form.powerOnSound);
    out.choice(form.drawEffect);
    out.flag(form.startSound);
    out.choice(form.winEffect);
    out.flag(form.winSound);
    out.choice(form.idleEffect);
    out.flag(form.advertSound);
    out.word(form.timeoutSeconds);
    out.choice(form.chaseLight);
    out.word(form.laneCountList);
    out.choice(form.winStyle);
    out.choice(form.winProbability);
    out.choice(form.powerLossSave);
    out.choice(form.startMode);
    out.choice(form.stopMode);
    // This model has one element more, so everything from the model index onwards sits one place
    // later in its frame.
    if (mp3)
        out.choice(form.runOption);
    out.element(model);
    appendSpeedWords(out, form);
    out.word(form.resetTotalList);
    const int lanes = modelLanes(form.model());
    // Lanes count from 1 and take six elements each, so 12 lanes fill 72. Going by the model and
    // not by the operator's lane count keeps the remote keys at a fixed place for each model.
    for (int lane = 1; lane <= lanes; ++lane) {
        out.word(form.prize.winTotal[lane]);
        out.word(form.prize.releaseStart[lane]);
        out.word(form.prize.releaseInterval[lane]);
    }
    for (const ComboBoxState &key : form.remoteKeys)
        out.number(key);
    out.commitTo(form.frame);
}

void encodeTicketFrame(MainForm &form)
{
    FrameWriter out;
    for (const TicketRow &row : form.ticket) {
        out.choice(row.powerOnEffect);
        out.choice(row.drawEffect);
        out.choice(row.winEffect);
        out.word(row.timeoutSeconds);
        out.choice(row.timeoutEffect);
        out.number(row.redSum);
        out.number(row.redOut);
        out.number(row.blueSum);
        out.number(row.blueOut);
        out.flag(row.append);
        // Pads the row to 20 elements: 3 choices, 2 for the timeout word, 1 choice, 4 numbers, 1
        // flag and 9 zeros. A field added without taking away a zero would shift every later row.
        out.zeros(9);
    }
    appendSpeedWords(out, form);
    out.flag(form.manualDraw);
    out.element(form.model() == Model::CP01 ? 1 : 0);
    out.commitTo(form.frame);
}

void encodeFrameForModel(MainForm &form)
{
    if (isTicketModel(form.model()))
        encodeTicketFrame(form);
    else
        encodeSettingsFrame(form);
}

} // namespace ld
