/*
 * Turns the lines of one input into quotes for a sink. Raw bytes come in as whole lines or as long
 * lines in parts, are mended as UTF-8 or converted from an 8-bit encoding, and go to the line
 * maker, which hands each finished line back to made_line. There the line joins the preamble or a
 * quote, and blank lines and delimiters decide where quotes end. With an output encoding, the text
 * passes through encoded_ both before the maker and after it, and encoded_ holds the quote's
 * lines.
 */
#include "quote_assembly.h"

#include "byte_names.h"

namespace {

static_assert(READ_BLOCK <= MENDING_PART, "the mending takes a part of a line a block long at once");

// The UTF-8 of a part of a line converted from an 8-bit encoding: a part is
// at most a block long.
char converted_text[UTF8_PER_BYTE * READ_BLOCK];

}  // namespace

// An encoding that does not convert is stored as null, so a null encoding_ means that the text is
// mended as UTF-8. Only a collection starts inside a preamble.
QuoteAssembly::QuoteAssembly(InputFormat format, bool keep_preamble, QuoteSink& sink,
                             const TextEncoding* encoding, const OutputEncoding* output)
    : format_(format),
      keep_preamble_(keep_preamble),
      in_preamble_(format == CollectionFormat),
      encoding_(encoding != nullptr && converts(*encoding) ? encoding : nullptr),
      sink_(sink)
{
    maker_.reads_colour_codes = format == CollectionFormat;
    if (output != nullptr) {
        encoded_.emplace(*output, sink);
        maker_.wrap_settings = output->wrap;
    }
}

void QuoteAssembly::made_line(const char* text, std::size_t length)
{
    // Encoding comes before the test for emptiness, so a line that encodes to no bytes counts as
    // blank.
    if (encoded_) {
        const EncodedLine& encoded = encoded_->encode(text, length);
        text = encoded.bytes;
        length = encoded.length;
    }
    if (in_preamble_) {
        preamble_line(text, length);
    } else if (length == 0) {
        if (format_ == ParagraphsFormat) {
            end_quote();
        } else if (quote_open_) {
            // Blank lines wait until more text follows: "a", "", "", "b" passes both before "b",
            // while "a", "", "" and then a separator passes neither. Those before a quote's first
            // text are not counted.
            ++empty_lines_waiting_;
        }
    } else {
        if (!quote_open_) {
            begin_quote();
            quote_open_ = true;
        }
        for (; empty_lines_waiting_ > 0; --empty_lines_waiting_) {
            pass_quote_line("", 0);
        }
        pass_quote_line(text, length);
    }
}

void QuoteAssembly::end_quote()
{
    // With no quote open this only resets the state, so separators or blank lines in a row make no
    // empty quote.
    if (quote_open_ && encoded_) {
        encoded_->end_quote();
    }
    start_quote(maker_);
    quote_open_ = false;
    empty_lines_waiting_ = 0;
}

void QuoteAssembly::delimiter_line()
{
    in_preamble_ = false;
    end_quote();
}

void QuoteAssembly::next_line()
{
    // Must run before line_ moves on, as the line that ends is reported under its own number.
    if (encoded_) {
        encoded_->end_line(line_, quote_open_);
    }
    ++line_;
    undefined_reported_ = false;
}

void QuoteAssembly::whole_line(const char* bytes, std::size_t length, bool printable)
{
    if (format_ == FortuneFormat && is_separator_line(bytes, length)) {
        end_quote();
    } else if (printable) {
        make_printable_line(maker_, *this, bytes, length);
    } else {
        // A whole line is mended with its end known, whereas text_of mends as if more were to
        // come. Both update length, so the comparison with NEAREST_PART below sees the length
        // after conversion.
        const char* text = encoding_ != nullptr ? text_of(bytes, length) : mend(bytes, length, true);
        if (!encoded_) {
            make_line(maker_, *this, text, length);
        } else if (length <= NEAREST_PART) {
            // Its nearest characters come whole, and the quick ways apply.
            encoded_->write_part(text, length, true, [this](const char* nearest, std::size_t written) {
                make_line(maker_, *this, nearest, written);
            });
        } else {
            start_line(maker_, *this);
            add_text(text, length, true);
            finish_line(maker_);
        }
    }
}

void QuoteAssembly::begin_long_line(const char* bytes, std::size_t length)
{
    start_line(maker_, *this);
    continue_long_line(bytes, length);
}

void QuoteAssembly::continue_long_line(const char* bytes, std::size_t length)
{
    const char* text = text_of(bytes, length);
    add_text(text, length, false);
}

void QuoteAssembly::end_long_line()
{
    // An empty last part tells the mending that the line is over. A converted line needs only the
    // empty text, since each part was converted in full.
    std::size_t length = 0;
    const char* rest = encoding_ == nullptr ? mend(nullptr, length, true) : "";
    add_text(rest, length, true);
    finish_line(maker_);
}

void QuoteAssembly::finish()
{
    // The line ends before its quote does, because end_quote clears the quote_open_ passed here.
    if (encoded_) {
        // A last line without its line end, and the quote it ends.
        encoded_->end_line(line_, quote_open_);
        end_quote();
        not_utf8_ += encoded_->not_utf8();
    }
    if (encoding_ == nullptr) {
        if (not_utf8_ > 0) {
            sink_.not_utf8(not_utf8_);
        }
        if (mending_.mended + mending_.dropped > 0) {
            sink_.text_mended(first_mended_line_, mending_.mended, mending_.dropped);
        }
    }
    if (encoded_) {
        encoded_->report();
    }
}

void QuoteAssembly::add_text(const char* text, std::size_t length, bool at_end)
{
    if (!encoded_) {
        add_to_line(maker_, text, length);
        return;
    }
    encoded_->write_part(text, length, at_end, [this](const char* nearest, std::size_t written) {
        add_to_line(maker_, nearest, written);
    });
}

void QuoteAssembly::begin_quote()
{
    if (encoded_) {
        encoded_->begin_quote(line_);
    } else {
        sink_.quote_begins();
    }
}

void QuoteAssembly::pass_quote_line(const char* text, std::size_t length)
{
    if (encoded_) {
        encoded_->hold(text, length);
    } else {
        sink_.quote_line(text, length);
    }
}

const char* QuoteAssembly::mend(const char* bytes, std::size_t& length, bool at_end)
{
    const bool mended_before = mending_.mended + mending_.dropped > 0;
    const char* text = mend_text(mending_, bytes, length, at_end);
    // Only the step from no mending to some sets the line, so later ones keep the first number.
    if (!mended_before && mending_.mended + mending_.dropped > 0) {
        first_mended_line_ = line_;
    }
    return text;
}

const char* QuoteAssembly::text_of(const char* bytes, std::size_t& length)
{
    if (encoding_ == nullptr) {
        return mend(bytes, length, false);
    }
    const Conversion conversion = convert_to_utf8(*encoding_, bytes, length, converted_text);
    // One warning a line, however many parts it comes in; next_line clears the flag.
    if (conversion.undefined > 0 && !undefined_reported_) {
        sink_.line_warning(line_, UndefinedByteReplaced);
        undefined_reported_ = true;
    }
    length = conversion.length;
    // The buffer is shared and the next conversion overwrites it, so the text must be used before
    // then.
    return converted_text;
}

void QuoteAssembly::preamble_line(const char* text, std::size_t length)
{
    if (keep_preamble_) {
        // Blank lines dropped from a preamble give no notice; the first line with text gives the
        // only one.
        sink_.preamble_line(text, length);
    } else if (length > 0 && !preamble_drop_reported_) {
        sink_.preamble_dropped(line_);
        preamble_drop_reported_ = true;
    }
}
