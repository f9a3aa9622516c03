#include "work_folder.h"

#include <stdexcept>

WorkFolder::WorkFolder() : previous_(QDir::currentPath()) {
    if (!folder_.isValid() || !QDir::setCurrent(folder_.path()))
        throw std::runtime_error("cannot make a temporary working folder");
}

WorkFolder::~WorkFolder() {
    QDir::setCurrent(previous_);
}
