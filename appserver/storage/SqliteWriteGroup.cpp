// A job's result is written by the leader without the lock and read by its owner only after
// `done` was set under the lock, which orders the two.
#include "storage/SqliteWriteGroup.h"

#include <QFileInfo>
#include <map>

#include "base/TestHooks.h"
#include "storage/sqlite/SqliteStatements.h"

namespace kov::appserver {

std::shared_ptr<SqliteWriteGroup> SqliteWriteGroup::forFile(const QString& path) {
    static std::mutex registryMutex;
    static std::map<QString, std::weak_ptr<SqliteWriteGroup>> registry;
    const QString key = QFileInfo(path).absoluteFilePath();
    const std::lock_guard lock(registryMutex);
    std::shared_ptr<SqliteWriteGroup> group = registry[key].lock();
    if (!group) {
        group = std::make_shared<SqliteWriteGroup>();
        registry[key] = group;
    }
    return group;
}

std::optional<StoreFailure> SqliteWriteGroup::submit(Database& self,
                                                     const Database::WriteWork& work) {
    Job job{&work, std::nullopt};
    std::unique_lock lock(m_mutex);
    m_queue.push_back(&job);
    while (!job.done) {
        if (m_leading) {
            ++m_waiting;
            m_finished.wait(lock);
            --m_waiting;
            continue;
        }
        m_leading = true;
        std::vector<Job*> jobs;
        jobs.swap(m_queue);
        lock.unlock();
        commitGroup(self, jobs);
        lock.lock();
        for (Job* finished : jobs) finished->done = true;
        m_leading = false;
        // Wakes the finished followers and, among those still queued, the next leader.
        if (m_waiting > 0) m_finished.notify_all();
    }
    return job.result;
}

void SqliteWriteGroup::commitGroup(Database& leader, const std::vector<Job*>& jobs) {
    if (std::optional<StoreFailure> failed = leader.begin()) {
        failAll(jobs, *failed);
        return;
    }
    if (jobs.size() == 1) {
        jobs.front()->result = (*jobs.front()->work)(leader);
    } else {
        for (Job* job : jobs) runInSavepoint(leader, *job);
    }
    // A failure that ended the whole transaction (disk full, I/O error) took every change
    // with it.
    if (leader.m_connection->inAutocommit()) {
        failAll(jobs, StoreFailure{
                          QStringLiteral("Erro no banco de dados: a transação foi interrompida.")});
        return;
    }
    bool anyApplied = false;
    for (const Job* job : jobs) anyApplied = anyApplied || !job->result;
    if (!anyApplied) {
        leader.rollback();
        return;
    }
    if (std::optional<StoreFailure> failed = leader.commit()) {
        leader.rollback();
        failAll(jobs, *failed);
        return;
    }
    TestHooks::committed();
}

void SqliteWriteGroup::runInSavepoint(Database& leader, Job& job) {
    if (std::optional<StoreFailure> failed = leader.execute(sqlite::kSavepoint)) {
        job.result = failed;
        return;
    }
    job.result = (*job.work)(leader);
    if (job.result) leader.execute(sqlite::kRollbackToSavepoint);
    leader.execute(sqlite::kReleaseSavepoint);
}

void SqliteWriteGroup::failAll(const std::vector<Job*>& jobs, const StoreFailure& failure) {
    for (Job* job : jobs) {
        if (!job->result) job->result = failure;
    }
}

}  // namespace kov::appserver
