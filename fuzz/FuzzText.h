#pragma once
// What the fuzz targets share: the fuzzer's bytes as the text a user or a template would hand
// the parser, and a first byte that picks among a target's variants.
#include <QString>

#include <cstddef>
#include <cstdint>

struct FuzzInput {
    std::uint8_t choice = 0; // the first byte, when the target asks for one
    QString text;            // the rest, read as UTF-8 (invalid sequences become U+FFFD)
};

inline QString fuzzText(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline FuzzInput fuzzChoiceAndText(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    return {data[0], fuzzText(data + 1, size - 1)};
}
