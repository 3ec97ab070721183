# The two front doors: `make run` and `make test`. Each installs what is missing first.
# SANITIZE=1 builds and tests with AddressSanitizer and UndefinedBehaviorSanitizer.
# `make test` also fuzzes each decoder of outside input for FUZZ_TEST_SECONDS; `make fuzz` does so
# for FUZZ_SECONDS each, FUZZ_JOBS at a time. Both build with clang into FUZZ_BUILD.
SANITIZE ?=
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DORVIK_SANITIZE=address,undefined
export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS = print_stacktrace=1
else
BUILD ?= build
endif

FUZZ_BUILD ?= build-fuzz
FUZZ_TEST_SECONDS ?= 20
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= $(shell nproc)

.PHONY: deps build run test bench format fuzz install uninstall

# `make install` puts the shell and its login session entry under PREFIX (inside DESTDIR when given);
# `make uninstall` removes what the last install from this build put there.
PREFIX ?= /usr/local

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD)

run: build
	@tools/run-shell $(BUILD)/shell/orvik

# The tests run in one language and order of names, whatever the user's own; those of another
# locale name theirs.
test: build
	@LC_ALL=C.UTF-8 LANGUAGE= ctest --test-dir $(BUILD) --output-on-failure -j2
	@$(MAKE) --no-print-directory fuzz-run FUZZ_RUN_SECONDS=$(FUZZ_TEST_SECONDS) FUZZ_RUN_JOBS=2

fuzz:
	@$(MAKE) --no-print-directory fuzz-run FUZZ_RUN_SECONDS=$(FUZZ_SECONDS) FUZZ_RUN_JOBS=$(FUZZ_JOBS)

# Crashing inputs land in $(FUZZ_BUILD)/fuzz/crashes/NAME/; any crash, hang or sanitizer report fails.
.PHONY: fuzz-run
fuzz-run: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORVIK_FUZZ=ON \
		-DORVIK_SANITIZE=address,undefined -DORVIK_FUZZ_SECONDS=$(FUZZ_RUN_SECONDS) > /dev/null
	@cmake --build $(FUZZ_BUILD)
	@ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j$(FUZZ_RUN_JOBS) || \
		{ echo "Fuzzing found faults: inputs in $(FUZZ_BUILD)/fuzz/crashes/"; exit 1; }

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P tools/uninstall.cmake

bench: build
	@bench/run $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
