#pragma once
// Makes a file or a folder unwritable for as long as the object lives, also for root, whom the
// permission bits do not stop: root's tests set the immutable attribute instead. Where neither works
// (a file system without the attribute, no right to set it), active() is false and the test should
// skip.

#include <QString>

namespace pelzot::test {

class WriteProtection {
public:
    explicit WriteProtection(QString path);
    ~WriteProtection();
    WriteProtection(const WriteProtection &) = delete;
    WriteProtection &operator=(const WriteProtection &) = delete;

    bool active() const { return active_; }

private:
    void lift();

    QString path_;
    bool byAttribute_ = false;
    bool active_ = false;
};

} // namespace pelzot::test
