#pragma once
// Writes that run out of room as they do on a user's machine: a disk that fills up, and the
// process's file-size limit ("ulimit -f").

#include <QString>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace pelzot::test {

// A tmpfs of the given size mounted on a temporary folder for as long as the object lives.
// mounted() is false where this process may not mount one; the test should skip then.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    // Takes up all the room still free with the file "filler"; its size.
    qint64 fill() const;

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

// The process may write no file beyond `bytes` while the object lives; a write beyond fails, as
// the programs ignore the signal that would end them (ignoreFileSizeLimitSignal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return active_; }

private:
    rlimit before_{};
    bool active_ = false;
};

} // namespace pelzot::test
