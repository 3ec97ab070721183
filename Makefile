# The two front doors: `make run` and `make test`. Each installs what is missing first.
# SANITIZE=1 builds and tests with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE ?=
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DORVIK_SANITIZE=address,undefined
export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS = print_stacktrace=1
else
BUILD ?= build
endif

.PHONY: deps build run test bench format

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD)

run: build
	@tools/run-shell $(BUILD)/shell/orvik

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j2

bench: build
	@bench/run $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
