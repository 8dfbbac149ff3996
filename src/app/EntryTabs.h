#pragma once

#include "data/RecordRules.h"
#include "entry/ClassesPage.h"
#include "entry/EntriesPage.h"

namespace kelvane {

class FileGroup;
class FormAModel;
class MainFormModel;
class TDataModule2;
class UserInterface;

/// The record rules and the classes and entries pages of the working window, wired to the
/// frame's commands and the working window's tabs.
class EntryTabs {
public:
    EntryTabs(TDataModule2 &dm, FileGroup &group, UserInterface &ui, MainFormModel &mainForm, FormAModel &formA);
    ~EntryTabs();
    EntryTabs(const EntryTabs &) = delete;
    EntryTabs &operator=(const EntryTabs &) = delete;

    RecordRules &rules() { return m_rules; }
    ClassesPage &classes() { return m_classes; }
    EntriesPage &entries() { return m_entries; }

    /// After New and Open: the class cache is loaded and the pages come alive.
    void groupOpened();
    void groupClosed();
    /// Around a save, which closes and reopens the tables.
    void rememberSelections();
    void restoreSelections();

private:
    void updateCommands();

    MainFormModel &m_mainForm;
    FormAModel &m_formA;
    RecordRules m_rules;
    ClassesPage m_classes;
    EntriesPage m_entries;
};

} // namespace kelvane
