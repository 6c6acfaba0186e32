/*
 * Runs submitted tasks from a first-in, first-out queue of tickets, on threads started as demand
 * grows and on the waiting thread itself. A ticket counts its copies in waiting_ until they are
 * taken and in running_ until they finish, and it stays queued while copies wait. Workers take
 * from the head, whereas Wait takes its own ticket's copies wherever that stands, then sleeps
 * until running_ is zero. One mutex guards queue and counts, and is released while a task runs.
 */
#include "platform/worker_pool.h"

#include <unistd.h>

#include "platform/thread_start.h"

Ticket::~Ticket() {
    if (pool_ != nullptr) pool_->Wait(this);
}

int32_t WorkerPool::ProcessorsLessOne() {
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed sysconf gives -1 and so 0 workers, while 100 processors give 64.
    if (processors <= 1) return 0;
    return processors - 1 > kMostWorkers ? kMostWorkers : static_cast<int32_t>(processors - 1);
}

WorkerPool::WorkerPool(int32_t workers)
    : limit_(workers < 0 ? 0 : (workers > kMostWorkers ? kMostWorkers : workers)) {}

WorkerPool::~WorkerPool() {
    pthread_mutex_lock(&lock_);
    ending_ = true;
    pthread_cond_broadcast(&work_);
    int32_t started = started_;
    pthread_mutex_unlock(&lock_);
    // Joined without the lock, since each worker needs it to see ending_ and leave.
    for (int32_t i = 0; i < started; ++i) pthread_join(threads_[i], nullptr);
    pthread_cond_destroy(&done_);
    pthread_cond_destroy(&work_);
    pthread_mutex_destroy(&lock_);
}

int32_t WorkerPool::Started() const {
    pthread_mutex_lock(&lock_);
    int32_t started = started_;
    pthread_mutex_unlock(&lock_);
    return started;
}

void WorkerPool::Submit(Ticket* ticket, void (*task)(void*), void* argument, int32_t copies) {
    if (ticket->pool_ != nullptr) Wait(ticket);
    if (copies <= 0) return;
    ticket->task_ = task;
    ticket->argument_ = argument;
    ticket->running_ = 0;
    ticket->next_ = nullptr;
    ticket->pool_ = this;
    pthread_mutex_lock(&lock_);
    ticket->waiting_ = copies;
    if (tail_ != nullptr)
        tail_->next_ = ticket;
    else
        head_ = ticket;
    tail_ = ticket;
    // Workers the queue can use beyond those idle, while the limit allows;
    // a thread that cannot be started leaves its copies to the waiter.
    int32_t queued = 0;
    for (Ticket* t = head_; t != nullptr; t = t->next_) queued += t->waiting_;
    // With a limit of 4, one worker started and idle, and 3 copies queued, two more threads start.
    while (idle_ < queued && started_ < limit_) {
        if (!StartThread(&threads_[started_], &WorkerPool::WorkerMain, this)) break;
        ++started_;
        ++idle_;  // counted idle from its start, so that it is not started twice
    }
    // One idle worker woken for each copy, not all of them for any.
    for (int32_t i = 0; i < copies && i < idle_; ++i) pthread_cond_signal(&work_);
    pthread_mutex_unlock(&lock_);
}

Ticket* WorkerPool::TakeCopy() {
    Ticket* ticket = head_;
    if (ticket == nullptr) return nullptr;
    --ticket->waiting_;
    ++ticket->running_;
    // A ticket with copies left stays at the head, so the next taker serves it again before any
    // later ticket.
    if (ticket->waiting_ == 0) {
        head_ = ticket->next_;
        if (head_ == nullptr) tail_ = nullptr;
        ticket->next_ = nullptr;
    }
    return ticket;
}

void WorkerPool::RunCopy(Ticket* ticket) {
    ticket->task_(ticket->argument_);
    pthread_mutex_lock(&lock_);
    // Broadcast, because waiters of different tickets share done_ and each rechecks its own
    // counts. The ticket is not touched after this: once the lock is released, its owner may
    // destroy it.
    if (--ticket->running_ == 0 && ticket->waiting_ == 0) pthread_cond_broadcast(&done_);
}

void* WorkerPool::WorkerMain(void* pool) {
    static_cast<WorkerPool*>(pool)->Work();
    return nullptr;
}

void WorkerPool::Work() {
    pthread_mutex_lock(&lock_);
    for (;;) {
        Ticket* ticket = TakeCopy();
        if (ticket == nullptr) {
            // Looked at only when the queue is empty, so queued copies are run before a worker
            // leaves.
            if (ending_) break;
            pthread_cond_wait(&work_, &lock_);
            continue;
        }
        --idle_;
        pthread_mutex_unlock(&lock_);
        RunCopy(ticket);
        ++idle_;
    }
    pthread_mutex_unlock(&lock_);
}

void WorkerPool::Wait(Ticket* ticket) {
    if (ticket->pool_ == nullptr) return;
    pthread_mutex_lock(&lock_);
    // The copies still queued are this thread's to run.
    while (ticket->waiting_ > 0) {
        // Unlink the ticket's copies from wherever it stands in the queue.
        --ticket->waiting_;
        ++ticket->running_;
        if (ticket->waiting_ == 0) {
            Ticket** link = &head_;
            Ticket* previous = nullptr;
            while (*link != ticket) {
                previous = *link;
                link = &(*link)->next_;
            }
            *link = ticket->next_;
            // previous is null when the ticket stood alone, which empties the queue at both ends.
            if (tail_ == ticket) tail_ = previous;
            ticket->next_ = nullptr;
        }
        pthread_mutex_unlock(&lock_);
        RunCopy(ticket);
    }
    while (ticket->running_ > 0) pthread_cond_wait(&done_, &lock_);
    pthread_mutex_unlock(&lock_);
    ticket->pool_ = nullptr;
}
