#pragma once
// Toolkit-free state of the window's controls: exactly what the logic reads and
// writes. The Qt shell draws these; what it keeps of them is only what it drew
// last, to leave alone the widgets an input did not change.
#include <QRect>
#include <QString>
#include <QStringList>

namespace ld {

struct WidgetState {
    bool visible = true;
    bool enabled = true;
    QString caption;
    QRect geometry; // only meaningful where the logic places the control
    bool operator==(const WidgetState &) const = default;
};

struct LabelState : WidgetState { };
struct ButtonState : WidgetState { };
struct PanelState : WidgetState { };

struct EditState {
    QString label; // visible label: names the field in messages and for screen readers
    QString text;
    bool enabled = true;
    bool visible = true;
    bool operator==(const EditState &) const = default;
};

struct CheckBoxState {
    bool checked = false;
    QString caption;
    bool enabled = true;
    bool visible = true;
    bool operator==(const CheckBoxState &) const = default;
};

// An editable drop-down list. Its value as a choice is itemIndex (-1 for none);
// its value as a number is its text.
struct ComboBoxState {
    QString label; // visible label: names the field in messages and for screen readers
    QStringList items;
    int itemIndex = -1;
    QString text;
    bool enabled = true;
    bool visible = true;
    bool operator==(const ComboBoxState &) const = default;

    // Selecting a position outside the list removes the selection and empties
    // the edit field, as the native control does.
    void select(int position)
    {
        if (position >= 0 && position < items.size()) {
            itemIndex = position;
            text = items.at(position);
        } else {
            itemIndex = -1;
            text.clear();
        }
    }
    // Text set by program or typed by the operator: it no longer stands for a
    // list entry.
    void setText(const QString &t)
    {
        text = t;
        itemIndex = -1;
    }
    void clear()
    {
        items.clear();
        itemIndex = -1;
        text.clear();
    }
    // Select the entry equal to the text, if any. Used where a typed value must
    // read back as the same value from its stored list position.
    void selectEntryMatchingText()
    {
        const int i = items.indexOf(text);
        if (i >= 0)
            itemIndex = i;
    }
};

// A text box the program writes to by appending. A view that has shown the
// text once can follow it from the growth alone; the replacement count tells
// it when the text was replaced rather than appended to.
class MemoState {
public:
    explicit MemoState(const QString &text = {})
        : m_text(text)
    {
    }
    const QString &text() const { return m_text; }
    int replacements() const { return m_replacements; }
    void append(const QString &more) { m_text += more; }
    void replace(const QString &text)
    {
        m_text = text;
        ++m_replacements;
    }

private:
    QString m_text;
    int m_replacements = 0;
};

struct TimerState {
    bool enabled = false;
    int intervalMs = 1000;
};

struct ProgressBarState {
    int position = 0;
    bool visible = true;
};

enum class LampColour {
    White,
    Red
};

struct ShapeState {
    LampColour brush = LampColour::White;
};

} // namespace ld
