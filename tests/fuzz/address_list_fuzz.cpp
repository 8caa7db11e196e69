// "inet.adr": whatever the file holds, reading it never fails badly; a book that reads is
// sorted, and written out it reads again as the same book.
#include "framework/object_stream.hpp"
#include "fuzz/fuzz_check.hpp"
#include "message/address_list.hpp"

using namespace pelto;

namespace {

std::unique_ptr<AddressList> readBook(std::string bytes) {
    MemoryIStream in(std::move(bytes));
    in.setErrorsReported(false);
    return readAddressList(in);
}

std::string bytesOf(const AddressList& list) {
    MemoryOStream out;
    out.writeObject(&list);
    return out.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (registerAddressTypes(), true);
    (void)registered;
    auto book = readBook(std::string(fuzz::bytesOf(data, size)));
    if (!book) return 0;
    for (int i = 1; i < book->count(); ++i)
        fuzz::check(!(book->at(i).name < book->at(i - 1).name), "entries sorted by name");
    fuzz::check(book->capacity() >= book->count(), "room for every entry");
    const std::string saved = bytesOf(*book);
    auto again = readBook(saved);
    fuzz::check(again != nullptr, "a written book reads again");
    fuzz::check(bytesOf(*again) == saved, "and writes the same bytes");
    return 0;
}
