// The writers of one SQLite file in this process, taking turns by leader and follower: a
// writer that finds nobody committing becomes the leader, takes every change queued so far
// (its own among them) and commits them together; the others wait for their result. A lone
// save therefore runs on its own thread and wakes nobody.
#pragma once

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "storage/Database.h"

namespace kov::appserver {

class SqliteWriteGroup {
public:
    // The group of the file at `path`, shared by every Database of this process on it.
    static std::shared_ptr<SqliteWriteGroup> forFile(const QString& path);

    // Runs `work` in the next group commit, on `self` or on the leader's Database; returns its
    // result once the group's commit is done (or failed).
    std::optional<StoreFailure> submit(Database& self, const Database::WriteWork& work);

private:
    struct Job {
        const Database::WriteWork* work;
        std::optional<StoreFailure> result;
        bool done = false;
    };

    static void commitGroup(Database& leader, const std::vector<Job*>& jobs);
    static void runInSavepoint(Database& leader, Job& job);
    static void failAll(const std::vector<Job*>& jobs, const StoreFailure& failure);

    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<Job*> m_queue;
    bool m_leading = false;
    int m_waiting = 0;
};

}  // namespace kov::appserver
