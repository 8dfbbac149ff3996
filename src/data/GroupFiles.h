#pragma once

#include "data/TableEngine.h"

#include <QString>

#include <functional>
#include <vector>

namespace kelvane {

/// Writing the saved files of a regatta group so that a reader always finds either the whole old
/// group or the whole new one, even after a crash or a power cut at any instant.
///
/// A replace runs in steps:
///  1. the intent file beside the first target is written in state "prepare", naming every
///     target with its temporary and its backup (not synced: lost in a power cut, it leaves
///     temporaries and backups that the next replace removes, never a changed target);
///  2. every source is copied to its temporary (and may be changed there by `finish`), which is
///     then synced once;
///  3. every existing target gets a backup (a hard link, or a copy where links are not possible);
///     the folder is synced, so that every temporary and backup is on disk before
///  4. the intent file goes to state "commit" (the file and the folder synced): from here on
///     the new group counts;
///  5. the temporaries are renamed over the targets (targets without a source are removed), and
///     the folder is synced;
///  6. backups and the intent file are removed (an intent that comes back after a power cut
///     finds nothing left to rename).
/// A failure in steps 1–3 removes what was made and leaves the targets as they were; a failing
/// rename in step 5 puts the backups back. An interrupted replace is finished (after step 4)
/// or undone (before it) by `recoverInterruptedReplace()`, which every open of a group runs.
namespace GroupFiles {

/// `file` + `suffix` in the same folder, or, where that name would pass the 255 bytes a file
/// name may have, a short name made from a hash of the full path and the suffix.
QString besideName(const QString &file, const QString &suffix);

/// The intent file of replaces whose first target is `anchor` (the group's R file).
QString intentFile(const QString &anchor);

struct Replacement {
    QString source; ///< empty: the target is removed
    QString target;
};

/// Replaces every target by a copy of its source (or removes it), all or nothing; the first
/// target anchors the intent file. `finish` may change a temporary before the commit (it throws
/// EngineError to refuse); `keepDates` gives each target its source's modification time. Throws
/// EngineError naming the file that failed; the targets are then as they were.
void replaceTogether(const std::vector<Replacement> &items, const std::function<void(const QString &temp)> &finish = {},
                     bool keepDates = false);

/// Finishes or undoes a replace anchored at `anchor` that a crash interrupted. Returns whether
/// there was one. Throws EngineError naming the file when neither is possible, DamagedIntent
/// when the intent file itself cannot be read (it may then be removed, see removeIntent()).
bool recoverInterruptedReplace(const QString &anchor);

/// An intent file that cannot be read: neither finished nor undone, it would block the group
/// until it is removed.
struct DamagedIntent : EngineError {
    using EngineError::EngineError;
};

/// Copies each source to its target, made new, without syncing: for the working files of an
/// open group, which no one needs after a crash before the group was changed (the first change
/// syncs them, see GroupLock). On a failure the copies made are removed and EngineError names
/// the file.
void copyWorkingFiles(const std::vector<Replacement> &copies);

/// Removes the intent file of `anchor` (after the person agreed to it); false when it stays.
bool removeIntent(const QString &anchor);

/// Seams for tests: `step` is called before every step of a replace with its name ("prepare",
/// "temp 0", "backup 0", "commit", "rename 0", "cleanup"); what it throws ends the replace as a
/// crash would (nothing is cleaned up) unless it is an EngineError. `rename` replaces the file
/// system's rename (return false to fail it). `write` is asked before each block written to a
/// temporary, backup or intent file (return false to fail it as a full disk does).
struct Hooks {
    std::function<void(const QString &step)> step;
    std::function<bool(const QString &from, const QString &to)> rename;
    std::function<bool(const QString &file)> write;
};
Hooks &hooks();

/// Thrown by test hooks to end a replace as a crash would.
struct SimulatedCrash {};

} // namespace GroupFiles

} // namespace kelvane
