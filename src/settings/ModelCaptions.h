#pragma once
#include <QString>

// The captions of the six sound and display flags, which differ by model.
struct ModelCaptions {
    QString CheckBox2, CheckBox3, CheckBox1, CheckBox4, CheckBox5, CheckBox6;

    static const ModelCaptions &firstSet();  // LD-100, LD-12, LD-14
    static const ModelCaptions &secondSet(); // LD-16_MP3
};
