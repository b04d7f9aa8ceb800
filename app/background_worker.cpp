#include "app/background_worker.h"

#include <chrono>

BackgroundWorker::BackgroundWorker(DoWork work, QObject* parent) : QObject(parent), work_(std::move(work)) {}

BackgroundWorker::~BackgroundWorker() {
  CancelAsync();
  Wait();
}

bool BackgroundWorker::RunWorkerAsync(int argument) {
  if (busy_) return false;
  busy_ = true;
  cancel_ = false;
  delete thread_;
  thread_ = QThread::create([this, argument] { result_ = work_(*this, argument); });
  thread_->setParent(this);
  // Queued to this object, so the completion runs on the window thread and
  // never after the worker is gone.
  connect(thread_, &QThread::finished, this, &BackgroundWorker::Finished, Qt::QueuedConnection);
  thread_->start();
  return true;
}

void BackgroundWorker::Finished() {
  busy_ = false;
  emit RunWorkerCompleted(result_);
}

void BackgroundWorker::CancelAsync() {
  {
    std::lock_guard lock(sleepMutex_);
    cancel_ = true;
  }
  sleepWake_.notify_all();
}

bool BackgroundWorker::SleepUnlessCancelled(int ms) {
  std::unique_lock lock(sleepMutex_);
  return !sleepWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return cancel_.load(); });
}

void BackgroundWorker::Wait() {
  if (thread_ != nullptr) thread_->wait();
}

void BackgroundWorker::ReportProgress(int value) {
  QMetaObject::invokeMethod(this, [this, value] { emit ProgressChanged(value); }, Qt::QueuedConnection);
}
