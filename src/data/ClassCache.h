#pragma once

#include <QString>
#include <array>

namespace kelvane {

/// In-memory copy of the settings of class numbers 0 to 15, kept in step by the class rules.
struct ClassCacheEntry {
    bool exists = false;
    QString name;
    QString wertArt;
    QString ergArt;
    QString klArt;
    int crewSize = 1;
    int entryCount = 0;
    bool kangaroo = false;
    int finalRole = 0;
    // Selection flags of result entry, printing and protocol survive reloads.
    bool resultSelected = false;
    bool printSelected = false;
    bool protocolSelected = false;
};

class ClassCache {
public:
    ClassCacheEntry &operator[](int classNr) { return m_entries.at(static_cast<size_t>(classNr)); }
    const ClassCacheEntry &operator[](int classNr) const { return m_entries.at(static_cast<size_t>(classNr)); }
    /// Clears everything but the selection flags.
    void reset();
    int largestCrewSize() const;

private:
    std::array<ClassCacheEntry, 16> m_entries{};
};

} // namespace kelvane
