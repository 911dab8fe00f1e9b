/*
 * Stands in for a desktop by recording each request and answering from queues filled beforehand.
 * Prompts and text entries take the oldest queued answer; an entry that finds none is remembered
 * as the single open one until it is answered, closed or replaced. One mutex guards the records,
 * queues and open entry, and it is released before a receiver is called.
 */
#include "framework/platform/headless/HeadlessPlatform.h"

#include "framework/platform/BuiltInPlatform.h"

namespace {
std::string OrEmpty(const char* s) {
  return s ? std::string(s) : std::string();
}
} // namespace

HeadlessPlatform::~HeadlessPlatform() {
  // Uninstalls itself only while current, so a platform installed later stays in place and no
  // dangling pointer is left behind.
  if (IPlatform::Current() == this) IPlatform::SetCurrent(nullptr);
}

void HeadlessPlatform::QueueFilePromptAnswer(const std::string& path) {
  std::lock_guard<std::mutex> lock(mMutex);
  mFileAnswers.push_back(path);
}

void HeadlessPlatform::QueueTextEntryCommit(const std::string& text) {
  std::lock_guard<std::mutex> lock(mMutex);
  mEntryAnswers.emplace_back(text);
}

void HeadlessPlatform::QueueTextEntryCancel() {
  std::lock_guard<std::mutex> lock(mMutex);
  // An empty optional means cancel, which keeps it distinct from committing an empty text.
  mEntryAnswers.emplace_back(std::nullopt);
}

void HeadlessPlatform::Answer(ITextEntryReceiver* receiver, const EntryAnswer& answer) {
  if (!receiver) return;
  // Tests whether a text is present, not whether it has characters: "" is committed as "".
  if (answer)
    receiver->OnTextEntryCommitted(answer->c_str());
  else
    receiver->OnTextEntryCancelled();
}

bool HeadlessPlatform::CommitOpenTextEntry(const std::string& text) {
  ITextEntryReceiver* receiver;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Taking the receiver and clearing the slot under one lock means that of two threads answering
    // at once, only one gets it. The call follows outside the lock because the receiver may open
    // another entry, and this mutex cannot be locked twice by one thread.
    receiver = mOpenEntry;
    mOpenEntry = nullptr;
  }
  if (!receiver) return false;
  Answer(receiver, text);
  return true;
}

bool HeadlessPlatform::CancelOpenTextEntry() {
  ITextEntryReceiver* receiver;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    receiver = mOpenEntry;
    mOpenEntry = nullptr;
  }
  if (!receiver) return false;
  Answer(receiver, std::nullopt);
  return true;
}

bool HeadlessPlatform::TextEntryIsOpen() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mOpenEntry != nullptr;
}

void HeadlessPlatform::SetDocumentsFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDocumentsFolder = folder;
}

std::vector<HeadlessPlatform::Notice> HeadlessPlatform::Notices() const {
  // The getters return copies, so a caller can walk the result while other threads add records.
  std::lock_guard<std::mutex> lock(mMutex);
  return mNotices;
}

std::vector<HeadlessPlatform::FilePrompt> HeadlessPlatform::FilePrompts() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mFilePrompts;
}

std::vector<TextEntryRequest> HeadlessPlatform::TextEntries() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mTextEntries;
}

std::vector<std::string> HeadlessPlatform::OpenedDocuments() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mDocuments;
}

void HeadlessPlatform::ClearRecords() {
  std::lock_guard<std::mutex> lock(mMutex);
  mNotices.clear();
  mFilePrompts.clear();
  mTextEntries.clear();
  mDocuments.clear();
  // Unused answers go too, so they cannot reach a later prompt or entry. The documents folder set
  // by script is kept.
  mFileAnswers.clear();
  mEntryAnswers.clear();
}

void HeadlessPlatform::ShowNotice(const char* title, const char* text, ENoticeKind kind) {
  std::lock_guard<std::mutex> lock(mMutex);
  mNotices.push_back(Notice{OrEmpty(title), OrEmpty(text), kind});
}

std::string HeadlessPlatform::PromptForFile(EFileAction action, const char* extension,
                                            const char* folder) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Recorded before the queue is looked at, so cancelled prompts show up as well.
  mFilePrompts.push_back(FilePrompt{action, OrEmpty(extension), OrEmpty(folder)});
  if (mFileAnswers.empty()) return std::string();
  std::string answer = mFileAnswers.front();
  mFileAnswers.pop_front();
  return answer;
}

void HeadlessPlatform::OpenTextEntry(ITextEntryReceiver* receiver,
                                     const TextEntryRequest& request) {
  ITextEntryReceiver* replaced = nullptr;
  bool answerNow = false;
  EntryAnswer answer;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mTextEntries.push_back(request);
    // A receiver that reopens its own entry gets no cancel for the earlier one. Suppose A is open
    // and B asks: with "x" queued, A is cancelled and B is then committed with "x"; with an empty
    // queue, A is cancelled and B stays open.
    if (mOpenEntry != receiver) replaced = mOpenEntry;
    mOpenEntry = nullptr;
    if (!mEntryAnswers.empty()) {
      answer = mEntryAnswers.front();
      mEntryAnswers.pop_front();
      answerNow = true;
    } else {
      mOpenEntry = receiver;
    }
  }
  // A second entry replaces the first, which ends as cancelled.
  if (replaced) replaced->OnTextEntryCancelled();
  // Runs before OpenTextEntry returns, so the receiver must be ready for its outcome during the
  // call.
  if (answerNow) Answer(receiver, answer);
}

void HeadlessPlatform::CloseTextEntry(ITextEntryReceiver* receiver) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Another receiver's entry is left alone, so a late close cannot end the entry that replaced it.
  if (receiver && mOpenEntry == receiver) mOpenEntry = nullptr;
}

bool HeadlessPlatform::OpenDocument(const char* path) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDocuments.push_back(OrEmpty(path));
  return true;
}

std::unique_ptr<IPlatformWindow> HeadlessPlatform::OpenWindow(std::uintptr_t, int, int,
                                                              IWindowClient*) {
  return nullptr; // no screen
}

std::string HeadlessPlatform::DocumentsFolder() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // A folder set to the empty string still counts as set and is returned as such, which lets a
    // script play an unknown folder. The inner block drops the lock before the built-in platform
    // is asked.
    if (mDocumentsFolder) return *mDocumentsFolder;
  }
  return BuiltInPlatform().DocumentsFolder();
}
