// A platform without a screen, for tests and the command-line host: it records every notice,
// file prompt, text entry and opened document, and answers prompts and entries from scripted
// queues; it opens no window. Safe to call from any thread (one internal lock); the receivers of
// text entries are called on the thread that answers.
#pragma once

#include "framework/platform/IPlatform.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class HeadlessPlatform : public IPlatform {
public:
  struct Notice {
    std::string mTitle;
    std::string mText;
    ENoticeKind mKind = ENoticeKind::kInfo;
  };
  struct FilePrompt {
    EFileAction mAction = kFileOpen;
    std::string mExtension;
    std::string mFolder;
  };

  HeadlessPlatform() = default;
  ~HeadlessPlatform() override;

  // --- scripting ---
  // The next file prompt answers path; an empty path answers as a cancelled prompt. A prompt
  // with nothing queued is cancelled.
  void QueueFilePromptAnswer(const std::string& path);
  // The next text entry opened is committed with text.
  void QueueTextEntryCommit(const std::string& text);
  // The next text entry opened is cancelled.
  void QueueTextEntryCancel();
  // Text entries opened with nothing queued stay open until one of these answers them. They
  // return false when no entry is open.
  bool CommitOpenTextEntry(const std::string& text);
  bool CancelOpenTextEntry();
  bool TextEntryIsOpen() const;
  // Replaces the documents folder reported (by default the desktop's documents folder).
  void SetDocumentsFolder(const std::string& folder);

  // --- records, oldest first ---
  std::vector<Notice> Notices() const;
  std::vector<FilePrompt> FilePrompts() const;
  std::vector<TextEntryRequest> TextEntries() const;
  std::vector<std::string> OpenedDocuments() const;
  // Forgets every record and every queued answer (an open entry stays open).
  void ClearRecords();

  // --- IPlatform ---
  void ShowNotice(const char* title, const char* text, ENoticeKind kind) override;
  std::string PromptForFile(EFileAction action, const char* extension, const char* folder) override;
  void OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest& request) override;
  void CloseTextEntry(ITextEntryReceiver* receiver) override;
  bool OpenDocument(const char* path) override;
  std::unique_ptr<IPlatformWindow> OpenWindow(std::uintptr_t parent, int w, int h,
                                              IWindowClient* client) override;
  std::string DocumentsFolder() override;

private:
  // A queued text-entry answer: a text to commit, or nothing for a cancel.
  using EntryAnswer = std::optional<std::string>;

  void Answer(ITextEntryReceiver* receiver, const EntryAnswer& answer);

  mutable std::mutex mMutex;
  std::vector<Notice> mNotices;
  std::vector<FilePrompt> mFilePrompts;
  std::vector<TextEntryRequest> mTextEntries;
  std::vector<std::string> mDocuments;
  std::deque<std::string> mFileAnswers;
  std::deque<EntryAnswer> mEntryAnswers;
  ITextEntryReceiver* mOpenEntry = nullptr;
  std::optional<std::string> mDocumentsFolder;
};
