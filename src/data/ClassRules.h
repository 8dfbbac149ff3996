#pragma once

#include "common/Numbers.h"

#include <QString>

namespace kelvane {

class RulesContext;
class TableView;
class TDataModule2;
class UserInterface;

/// The rules of the class table: class numbers in range and unique, defaults for a new class,
/// no class deleted while it has entries, and the class cache in step with every post.
class ClassRules {
public:
    explicit ClassRules(RulesContext &context);
    void install();

    /// The class-number check of the class being edited: range, uniqueness and entries still
    /// assigned to the number it had; on success the cache follows the new number and a new
    /// class gets its defaults. Reports every refusal.
    bool validateClassNumber(const QString &text);
    /// A class that still has entries cannot be deleted: tells the person and returns false.
    bool classDeletable(int classNr);
    /// Number of the class record when its edit began; NoClass for a new one.
    int classNumberAtEditStart() const { return m_oldClassNr; }

    /// The class number of a record that has none yet.
    static constexpr int NoClass = MaxClasses + 1;

private:
    void beforeInsert(TableView &v);
    void beforeEdit(TableView &v);
    void beforePost(TableView &v);
    void afterPost(TableView &v);
    void beforeDelete(TableView &v);
    void afterDelete(TableView &v);
    void writeDefaults(TableView &v);

    RulesContext &m_ctx;
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    int m_oldClassNr = NoClass;
    int m_currentClassNr = NoClass;
};

} // namespace kelvane
