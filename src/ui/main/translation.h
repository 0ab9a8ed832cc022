#pragma once

#include <QByteArray>
#include <QTranslator>
#include <optional>
#include <string>

namespace morvane {

// The launcher's translation for the player's language, installed for as
// long as this lives, when one lies beside the program:
// translations/morvane-launcher_<language>.qm, the most specific name first.
// Taken only when the program folder, translations/ and the file are the
// player's own (see ownership.h). Read as bytes, since Qt's own file names
// cannot spell every folder. Made after the application object.
class Translation {
  public:
    explicit Translation(const std::optional<std::string>& programDir);
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

  private:
    QByteArray bytes_; // the translator reads from these while it is installed
    QTranslator translator_;
};

} // namespace morvane
