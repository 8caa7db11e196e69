#include "spelling/program_dictionary.hpp"

#include "spelling/dictionary.hpp"

namespace pelto {

namespace {

std::function<void()>& pendingLoad() {
    static std::function<void()> load;
    return load;
}

Dictionary& theDictionary() {
    static Dictionary d;
    return d;
}

}  // namespace

void deferDictionaryLoad(std::function<void()> load) {
    pendingLoad() = std::move(load);
}

void finishDictionaryLoad() {
    if (!pendingLoad()) return;
    const std::function<void()> load = std::move(pendingLoad());
    pendingLoad() = nullptr;
    load();
}

Dictionary& dictionary() {
    finishDictionaryLoad();
    return theDictionary();
}

}  // namespace pelto
