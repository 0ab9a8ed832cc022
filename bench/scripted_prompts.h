#pragma once

// Prompts for a main window under measurement: no box is shown, each one is
// recorded, questions are answered No and input boxes cancelled.
#include "forms/prompts.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace morvane::bench {

class ScriptedPrompts : public Prompts {
  public:
    QStringList messages;
    int questions = 0;
    int inputs = 0;
    int fileDialogs = 0;

    void message(QWidget*, const QString& text, const QString&, MessageIcon) override {
        messages.push_back(text);
    }
    bool question(QWidget*, const QString&, const QString&) override {
        ++questions;
        return false;
    }
    QString input(QWidget*, const QString&, const QString&, const QString&) override {
        ++inputs;
        return {};
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        ++fileDialogs;
        return std::nullopt;
    }
    int boxes() const {
        return static_cast<int>(messages.size()) + questions + inputs + fileDialogs;
    }
};

} // namespace morvane::bench
